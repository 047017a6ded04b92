// Voice and internal-code areas: texts in the OEM code page that the
// controller speaks or draws with its own fonts.
#include <variant>

#include "generator/bytes.h"
#include "generator/color_code.h"
#include "generator/renderers.h"
#include "platform/codepage.h"

namespace tivrel {

// Writes a 20-byte head and the converted text. Bytes 6 to 13 stay zero, since no rectangle is
// written, and the text has no length field: 5 text bytes give a stored block size of 25.
int RenderVoiceArea(AreaEntry& area, const GenContext&, std::vector<uint8_t>& block) {
  const auto* params = std::get_if<VoiceAreaData>(&area.params);
  if (!params) return KX_ERR_INVALID_ARGUMENT;
  const std::string text = plat::ToOem(params->VoiceStr);
  block.assign(text.size() + 20, 0);
  uint8_t* b = block.data();
  b[0] = 1;
  PutLE32(b + 1, static_cast<int64_t>(block.size()));
  b[5] = 177;
  b[14] = static_cast<uint8_t>(params->DelayTime);
  b[15] = static_cast<uint8_t>(params->PlayCount);
  std::copy(text.begin(), text.end(), b + 20);
  return 0;
}

// Copies the text bytes as they are, with no conversion here, behind a 26-byte head that ends with
// the text length.
int RenderNeiMaArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block) {
  const auto* data = std::get_if<NeiMaAreaData>(&area.params);
  if (!data) return KX_ERR_INVALID_ARGUMENT;
  const size_t length = data->text.size();
  block.assign(length + 26, 0);
  uint8_t* b = block.data();
  WriteAreaPrefix(b, 1, static_cast<uint32_t>(block.size()), 14, area.rect);
  PutColour3(b + 14, data->color, ctx.colorType);
  b[17] = static_cast<uint8_t>(data->params.InStyle);
  b[18] = static_cast<uint8_t>(data->params.PlaySpeed);
  PutLE16(b + 19, data->params.DelayTime);
  b[21] = static_cast<uint8_t>(data->fontHeight);
  // This counts the text alone, while the prefix holds the whole block: 10 text bytes give 10 here
  // and 36 there.
  PutLE32(b + 22, static_cast<int64_t>(length));
  std::copy(data->text.begin(), data->text.end(), b + 26);
  return 0;
}

}  // namespace tivrel
