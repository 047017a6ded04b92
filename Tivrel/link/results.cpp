/*
 * Turns numeric result codes into fixed Chinese texts and hands them to callers of the C
 * interface. One constant table holds the pairs, and the plain lookup walks it and gives null for
 * a code it does not list. The next layer never fails to give a text, because it builds one around
 * the number instead. The exported function copies that text into the caller's buffer and asks the
 * plain lookup again, since its return value depends on whether the code is listed.
 */
#include "link/results.h"

#include <algorithm>
#include <string>

#include "tivrel.h"
#include "link/export_guard.h"

namespace tivrel {
namespace {

struct CodeText {
  int code;
  const char16_t* text;
};

const CodeText kTexts[] = {
    {KX_ERR_INVALID_HANDLE, u"无效的节目句柄。"},
    {KX_ERR_PROGRAM_EXISTS, u"节目已经存在。"},
    {KX_ERR_NO_PROGRAM, u"指定的节目不存在。"},
    {KX_ERR_NO_AREA, u"定的区域不存在。"},
    {KX_ERR_SOCKET, u"创建socket失败。"},
    {KX_ERR_BAD_REPLY, u"错误的回复包。"},
    {KX_ERR_FILE_TYPE, u"不支持的文件类型。"},
    {KX_ERR_ADDRESS_FORMAT, u"IP网关掩码或MAC字符串格式错误。"},
    {KX_ERR_BAUD_RATE, u"错误的波特率。"},
    {KX_ERR_FILE_NOT_FOUND, u"文件路径不存在。"},
    {KX_ERR_AREAS_OVERLAP, u"区域重叠。"},
    {KX_ERR_OPEN_FILE, u"打开文件失败。"},
    {KX_ERR_AREA_EXISTS, u"区域已存在。"},
    {KX_ERR_LINK_TYPE, u"无效的发送类型。"},
    {KX_ERR_DRAWING, u"绘图失败。"},
    {KX_ERR_CREATE_FOLDER, u"创建文件夹失败。"},
    {KX_ERR_SERIAL_OPEN, u"打开串口失败。"},
    {KX_ERR_SERIAL_TIMEOUTS, u"设置串口超时失败。"},
    {KX_ERR_SERIAL_BUFFERS, u"设置串口缓冲区失败。"},
    {KX_ERR_SERIAL_SEND, u"串口发送数据失败。"},
    {KX_ERR_SERIAL_RECEIVE, u"串口接收数据失败。"},
    {KX_ERR_SERIAL_SETTINGS, u"串口设置失败。"},
    {KX_ERR_SERIAL_TIMEOUT, u"串口接收数据超时。"},
    {KX_ERR_NO_GROUP_SEND, u"USB不支持群发。"},
    {KX_ERR_CANCELLED, u"发送取消。"},
    {KX_ERR_VIDEO, u"视频文件无法打开或无可解码画面。"},
    {KX_ERR_CONNECT, u"网络连接失败。"},
    {KX_ERR_NET_SEND, u"网络发送失败。"},
    {KX_ERR_NET_RECEIVE, u"网络接收数据失败。"},
    {KX_ERR_BIND, u"bind失败。"},
    {KX_ERR_NO_ADAPTER, u"无可用网卡。"},
    {KX_STATUS_LOGO_SIZE, u"Logo与参屏大小不适应。"},
    {KX_STATUS_OVERLOAD, u"超出控制卡带载。"},
    {KX_STATUS_FIRMWARE_MODEL, u"固件程序型号不匹配。"},
    {KX_STATUS_FIRMWARE_INVALID, u"不是有效的固件程序。"},
    {KX_STATUS_BUSY, u"控制器繁忙。"},
    {KX_STATUS_DATA_TOO_LARGE, u"节目数据大小超过允许的最大值。"},
    {KX_STATUS_SCREEN_MISMATCH, u"节目颜色或屏宽高与控制卡屏参设定值不一致。"},
    // Codes of this build.
    {KX_ERR_OUT_OF_RANGE, u"节目数据的数量或尺寸超出范围。"},
    {KX_ERR_INVALID_ARGUMENT, u"无效的参数。"},
    {KX_ERR_SEVERAL_CONTROLLERS, u"找到多个控制卡，MAC地址未修改。"},
    {KX_ERR_FILE_TOO_LARGE, u"文件大小超过允许的最大值。"},
    {KX_ERR_NO_WORKER, u"无法启动发送线程。"},
    {KX_ERR_TEXT_TOO_LONG, u"文字超出字段长度。"},
    {KX_ERR_BROADCAST_ADDRESS, u"广播方式不能修改控制卡网络地址。"},
    {KX_ERR_INTERNAL, u"库内部错误。"},
};

}  // namespace

// The pointer leads to a string literal, so it stays valid for the whole run and must not be
// freed.
const char16_t* ResultText(int code) {
  for (const auto& e : kTexts)
    if (e.code == code) return e.text;
  return nullptr;
}

std::u16string ResultTextOrUndefined(int code) {
  if (const char16_t* t = ResultText(code)) return t;
  std::u16string s = u"错误代码\"";
  // Decimal digits and the minus sign are ASCII, so widening each char gives the right UTF-16
  // unit.
  for (char c : std::to_string(code)) s.push_back(static_cast<char16_t>(c));
  s += u"\"未定义。";
  return s;
}

}  // namespace tivrel

KX_API int KX_GetError(int code, int bufferChars, kxchar* buffer) {
  return tivrel::Guarded([&]() -> int {
    const std::u16string text = tivrel::ResultTextOrUndefined(code);
    if (buffer && bufferChars > 0) {
      // One place is kept for the terminator: with bufferChars 5 at most 4 characters are copied
      // and the zero goes to index 4. A longer text is cut without an error.
      const size_t n = std::min(text.size(), static_cast<size_t>(bufferChars - 1));
      std::copy_n(text.data(), n, buffer);
      buffer[n] = 0;
      if (tivrel::ResultText(code)) return 0;
      return static_cast<int>(n);
    }
    // Without a buffer, an unlisted code gives the length its text needs, not counting the
    // terminator. A number of four characters gives 5 + 4 + 5 = 14, so the buffer needs 15.
    return tivrel::ResultText(code) ? 0 : static_cast<int>(text.size());
  });
}
