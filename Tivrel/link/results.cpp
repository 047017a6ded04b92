#include "link/results.h"

#include <algorithm>
#include <string>

#include "tivrel.h"

namespace tivrel {
namespace {

struct CodeText {
  int code;
  const char16_t* text;
};

const CodeText kTexts[] = {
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
    {0xC140, u"Logo与参屏大小不适应。"},
    {0xC1BA, u"超出控制卡带载。"},
    {0xD5B0, u"固件程序型号不匹配。"},
    {0xD5B4, u"不是有效的固件程序。"},
    {0xDAA3, u"控制器繁忙。"},
    {0xDAB5, u"节目数据大小超过允许的最大值。"},
    {0xDAB8, u"节目颜色或屏宽高与控制卡屏参设定值不一致。"},
    // Codes of this build.
    {KX_ERR_OUT_OF_RANGE, u"节目数据的数量或尺寸超出范围。"},
    {KX_ERR_INVALID_ARGUMENT, u"无效的参数。"},
    {KX_ERR_SEVERAL_CONTROLLERS, u"找到多个控制卡，MAC地址未修改。"},
    {KX_ERR_FILE_TOO_LARGE, u"文件大小超过允许的最大值。"},
    {KX_ERR_NO_WORKER, u"无法启动发送线程。"},
    {KX_ERR_TEXT_TOO_LONG, u"文字超出字段长度。"},
    {KX_ERR_BROADCAST_ADDRESS, u"广播方式不能修改控制卡网络地址。"},
};

}  // namespace

const char16_t* ResultText(int code) {
  for (const auto& e : kTexts)
    if (e.code == code) return e.text;
  return nullptr;
}

std::u16string ResultTextOrUndefined(int code) {
  if (const char16_t* t = ResultText(code)) return t;
  std::u16string s = u"错误代码\"";
  for (char c : std::to_string(code)) s.push_back(static_cast<char16_t>(c));
  s += u"\"未定义。";
  return s;
}

}  // namespace tivrel

KX_API int KX_GetError(int code, int bufferChars, kxchar* buffer) {
  const std::u16string text = tivrel::ResultTextOrUndefined(code);
  if (buffer && bufferChars > 0) {
    const size_t n = std::min(text.size(), static_cast<size_t>(bufferChars - 1));
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
    if (tivrel::ResultText(code)) return 0;
    return static_cast<int>(n);
  }
  return tivrel::ResultText(code) ? 0 : static_cast<int>(text.size());
}
