// Every result code's text through KX_GetError.
#include <gtest/gtest.h>

#include <string>

#include "tivrel.h"

namespace {

// Checks the texts and return values of KX_GetError through one helper. Text hands over a buffer
// filled with 0xFFFF, so the terminator it looks for must come from the call, and cuts the string
// there. A code with a text returns 0; one without returns the number of characters written.
std::u16string Text(int code, int chars, int* result) {
  std::u16string buffer(std::max(chars, 1), u'\xFFFF');
  *result = KX_GetError(code, chars, buffer.data());
  const size_t end = buffer.find(u'\0');
  EXPECT_NE(end, std::u16string::npos) << "terminated";
  return buffer.substr(0, end);
}

TEST(ResultTexts, EveryCodeOfTheTable) {
  // Negative codes are the library's own, the positive ones values such as the status 0xDAB5
  // (55989). The gap at -13 is covered by the test of undefined codes.
  const struct {
    int code;
    const char16_t* text;
  } table[] = {
      {-1, u"无效的节目句柄。"},
      {-2, u"节目已经存在。"},
      {-3, u"指定的节目不存在。"},
      {-4, u"定的区域不存在。"},
      {-5, u"创建socket失败。"},
      {-6, u"错误的回复包。"},
      {-7, u"不支持的文件类型。"},
      {-8, u"IP网关掩码或MAC字符串格式错误。"},
      {-9, u"错误的波特率。"},
      {-10, u"文件路径不存在。"},
      {-11, u"区域重叠。"},
      {-12, u"打开文件失败。"},
      {-14, u"区域已存在。"},
      {-15, u"无效的发送类型。"},
      {-16, u"绘图失败。"},
      {-17, u"创建文件夹失败。"},
      {-30, u"打开串口失败。"},
      {-31, u"设置串口超时失败。"},
      {-32, u"设置串口缓冲区失败。"},
      {-33, u"串口发送数据失败。"},
      {-34, u"串口接收数据失败。"},
      {-35, u"串口设置失败。"},
      {-36, u"串口接收数据超时。"},
      {-37, u"USB不支持群发。"},
      {-38, u"发送取消。"},
      {-100, u"网络连接失败。"},
      {-101, u"网络发送失败。"},
      {-102, u"网络接收数据失败。"},
      {-103, u"bind失败。"},
      {-104, u"无可用网卡。"},
      {49472, u"Logo与参屏大小不适应。"},
      {49594, u"超出控制卡带载。"},
      {54704, u"固件程序型号不匹配。"},
      {54708, u"不是有效的固件程序。"},
      {55971, u"控制器繁忙。"},
      {55989, u"节目数据大小超过允许的最大值。"},
      {55992, u"节目颜色或屏宽高与控制卡屏参设定值不一致。"},
  };
  for (const auto& e : table) {
    // Starts at a value that is not success, so the 0 has to come from the call.
    int result = -1;
    EXPECT_EQ(Text(e.code, 64, &result), e.text) << e.code;
    EXPECT_EQ(result, 0) << e.code;
    // The longest text with its terminator fits in 22 characters.
    EXPECT_EQ(Text(e.code, 22, &result), e.text) << e.code;
  }
}

TEST(ResultTexts, CodesWithoutATextAreNamedUndefined) {
  // The result is ten fixed characters plus those of the number: 11 for "0", 13 for "-13", 21 for
  // the smallest int. 0xDAA4 lies right after 0xDAA3, which has a text.
  const struct {
    int code;
    const char16_t* text;
    int result;
  } cases[] = {
      {0, u"错误代码\"0\"未定义。", 11},
      {-13, u"错误代码\"-13\"未定义。", 13},
      {-40, u"错误代码\"-40\"未定义。", 13},
      {-250, u"错误代码\"-250\"未定义。", 14},
      {-1001, u"错误代码\"-1001\"未定义。", 15},
      {-1000, u"错误代码\"-1000\"未定义。", 15},
      {1, u"错误代码\"1\"未定义。", 11},
      {0xDAA4, u"错误代码\"55972\"未定义。", 15},
      {-2147483647 - 1, u"错误代码\"-2147483648\"未定义。", 21},
  };
  for (const auto& c : cases) {
    int result = -1;
    EXPECT_EQ(Text(c.code, 64, &result), c.text) << c.code;
    EXPECT_EQ(result, c.result) << c.code;
  }
}

TEST(ResultTexts, ThisBuildsOwnCodesHaveTexts) {
  for (int code : {KX_ERR_VIDEO, KX_ERR_OUT_OF_RANGE, KX_ERR_INVALID_ARGUMENT, KX_ERR_BROADCAST_ADDRESS,
                   KX_ERR_INTERNAL}) {
    int result = -1;
    const std::u16string text = Text(code, 64, &result);
    EXPECT_EQ(result, 0) << code;
    EXPECT_FALSE(text.empty());
    // 21 characters and the terminator make 22.
    EXPECT_LE(text.size(), 21u) << "fits the 22 characters callers give";
    EXPECT_EQ(text.find(u"未定义"), std::u16string::npos);
  }
  // New codes follow the last one, and keep their numbers once given.
  int result = -1;
  EXPECT_EQ(KX_ERR_BROADCAST_ADDRESS, -85);
  EXPECT_EQ(Text(-85, 64, &result), u"广播方式不能修改控制卡网络地址。");
  EXPECT_EQ(KX_ERR_INTERNAL, -86);
  EXPECT_EQ(Text(-39, 64, &result), u"视频文件无法打开或无可解码画面。");
}

TEST(ResultTexts, ASmallBufferGetsATerminatedBeginning) {
  int result = -1;
  // The size includes the terminator: 3 leaves room for two characters, 5 for four.
  EXPECT_EQ(Text(-38, 3, &result), u"发送");
  EXPECT_EQ(Text(0, 5, &result), u"错误代码");
  EXPECT_EQ(result, 4) << "the characters written";
  // With size 0 not even a terminator may be written.
  kxchar untouched = u'x';
  KX_GetError(-38, 0, &untouched);
  EXPECT_EQ(untouched, u'x');
  KX_GetError(-38, 64, nullptr);  // no buffer: nothing written, no crash
}

}  // namespace
