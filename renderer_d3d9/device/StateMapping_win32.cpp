/*
 * Translates a renderer state code and its value into the Direct3D 9 call that sets it, without
 * touching a device. MapState picks a row of kTypes by the state type; the row gives the kind of
 * call, the device state and a domain. MapValue then uses the domain to choose a table of value
 * pairs, or passes the number through. All tables are constants, so the same input gives the same
 * answer. Adding a state type means adding its row at the position of its enum value, as the rows
 * carry no key of their own.
 */
#include "renderer_d3d9/device/StateMapping.h"

#include <d3d9.h>

namespace Vellor {
namespace {

// The codes a state type accepts and what each becomes on the device.
enum class Domain { OnOff, Plain, WriteMask, SourceBlend, DestBlend, StageOp, StageArg, Cull, Compare, Fill, Shade,
                    Filter, Address, ColourSource, TextureTransform, Fog };

// One accepted renderer code and the Direct3D constant it stands for. A code without a pair in its
// domain's table is refused.
struct ValuePair {
  int code;
  std::uint32_t device;
};

// One row of kTypes. The domain is kept apart from the state because many states share one set of
// values, such as the on and off switches.
struct TypeEntry {
  StateCallKind kind;
  std::uint32_t state;
  Domain domain;
};

// Linear search in a fixed table whose length N is deduced from the array, so adding a pair needs
// no count to be changed. When the code is not listed, out keeps its old value; MapState relies on
// this.
template <std::size_t N>
bool Lookup(const ValuePair (&pairs)[N], int code, std::uint32_t& out) {
  for (const ValuePair& pair : pairs) {
    if (pair.code != code) continue;
    out = pair.device;
    return true;
  }
  return false;
}

constexpr ValuePair kOnOff[] = {{StateOn, TRUE}, {StateOff, FALSE}};
// Source and destination factors have separate tables because they accept different codes: source
// alpha is valid only here, and inverse source alpha only in kDestBlend. Swapping the two is
// refused instead of reaching the device.
constexpr ValuePair kSourceBlend[] = {{BlendOne, D3DBLEND_ONE}, {BlendZero, D3DBLEND_ZERO},
                                      {BlendSourceAlpha, D3DBLEND_SRCALPHA}};
constexpr ValuePair kDestBlend[] = {{BlendOne, D3DBLEND_ONE}, {BlendZero, D3DBLEND_ZERO},
                                    {BlendInvSourceAlpha, D3DBLEND_INVSRCALPHA}};
constexpr ValuePair kStageOp[] = {{OpDisable, D3DTOP_DISABLE},
                                  {OpModulate, D3DTOP_MODULATE},
                                  {OpSelectArg1, D3DTOP_SELECTARG1},
                                  {OpSelectArg2, D3DTOP_SELECTARG2},
                                  {OpBlendFactorAlpha, D3DTOP_BLENDFACTORALPHA}};
constexpr ValuePair kStageArg[] = {{ArgCurrent, D3DTA_CURRENT}, {ArgDiffuse, D3DTA_DIFFUSE},
                                   {ArgTexture, D3DTA_TEXTURE}, {ArgTextureFactor, D3DTA_TFACTOR}};
constexpr ValuePair kCull[] = {{CullNone, D3DCULL_NONE}, {CullCounterClockwise, D3DCULL_CCW},
                               {CullClockwise, D3DCULL_CW}};
constexpr ValuePair kCompare[] = {{CompareGreaterEqual, D3DCMP_GREATEREQUAL}, {CompareLessEqual, D3DCMP_LESSEQUAL},
                                  {CompareEqual, D3DCMP_EQUAL},               {CompareGreater, D3DCMP_GREATER},
                                  {CompareNotEqual, D3DCMP_NOTEQUAL},         {CompareLess, D3DCMP_LESS},
                                  {CompareNever, D3DCMP_NEVER},               {CompareAlways, D3DCMP_ALWAYS}};
constexpr ValuePair kFill[] = {{FillSolid, D3DFILL_SOLID}, {FillWireframe, D3DFILL_WIREFRAME},
                               {FillPoint, D3DFILL_POINT}};
constexpr ValuePair kShade[] = {{ShadeFlat, D3DSHADE_FLAT}, {ShadeGouraud, D3DSHADE_GOURAUD}};
// Shared by the minification, magnification and mip filters, so a mip filter can be point or
// linear but not switched off through this table.
constexpr ValuePair kFilter[] = {{FilterPoint, D3DTEXF_POINT}, {FilterLinear, D3DTEXF_LINEAR}};
constexpr ValuePair kAddress[] = {{AddressWrap, D3DTADDRESS_WRAP}, {AddressClamp, D3DTADDRESS_CLAMP}};
constexpr ValuePair kColourSource[] = {{ColourSourceMaterial, D3DMCS_MATERIAL}, {ColourSource1, D3DMCS_COLOR1},
                                       {ColourSource2, D3DMCS_COLOR2}};
constexpr ValuePair kTextureTransform[] = {{TextureTransformOff, D3DTTFF_DISABLE},
                                           {TextureTransformCount2, D3DTTFF_COUNT2}};
constexpr ValuePair kFog[] = {{FogNone, D3DFOG_NONE}, {FogExp, D3DFOG_EXP}, {FogExp2, D3DFOG_EXP2},
                              {FogLinear, D3DFOG_LINEAR}};

// Short names that keep each row of kTypes on one line. The light and clear-colour rows spell
// their kind out, and their state is 0 because those kinds have no device state to name.
constexpr StateCallKind R = StateCallKind::RenderState;
constexpr StateCallKind T = StateCallKind::StageState;
constexpr StateCallKind S = StateCallKind::SamplerState;

// Indexed by RenderStateType.
constexpr TypeEntry kTypes[RenderStateTypeCount] = {
    {R, D3DRS_ZENABLE, Domain::OnOff},
    {R, D3DRS_ZWRITEENABLE, Domain::OnOff},
    {R, D3DRS_LIGHTING, Domain::OnOff},
    {R, D3DRS_ALPHABLENDENABLE, Domain::OnOff},
    {R, D3DRS_ALPHATESTENABLE, Domain::OnOff},
    {R, D3DRS_SRCBLEND, Domain::SourceBlend},
    {R, D3DRS_DESTBLEND, Domain::DestBlend},
    {T, D3DTSS_COLOROP, Domain::StageOp},
    {T, D3DTSS_COLORARG1, Domain::StageArg},
    {T, D3DTSS_COLORARG2, Domain::StageArg},
    {T, D3DTSS_ALPHAOP, Domain::StageOp},
    {T, D3DTSS_ALPHAARG1, Domain::StageArg},
    {T, D3DTSS_ALPHAARG2, Domain::StageArg},
    {R, D3DRS_CULLMODE, Domain::Cull},
    {R, D3DRS_ALPHAREF, Domain::Plain},
    {R, D3DRS_ALPHAFUNC, Domain::Compare},
    {R, D3DRS_AMBIENT, Domain::Plain},
    {R, D3DRS_TEXTUREFACTOR, Domain::Plain},
    {R, D3DRS_FILLMODE, Domain::Fill},
    {R, D3DRS_SHADEMODE, Domain::Shade},
    {R, D3DRS_NORMALIZENORMALS, Domain::OnOff},
    {StateCallKind::ClearColour, 0, Domain::Plain},
    {S, D3DSAMP_MINFILTER, Domain::Filter},
    {S, D3DSAMP_MAGFILTER, Domain::Filter},
    {S, D3DSAMP_MIPFILTER, Domain::Filter},
    {StateCallKind::LightEnable, 0, Domain::OnOff},
    {R, D3DRS_SPECULARENABLE, Domain::OnOff},
    {R, D3DRS_DITHERENABLE, Domain::OnOff},
    {S, D3DSAMP_ADDRESSU, Domain::Address},
    {S, D3DSAMP_ADDRESSV, Domain::Address},
    {R, D3DRS_DIFFUSEMATERIALSOURCE, Domain::ColourSource},
    {R, D3DRS_AMBIENTMATERIALSOURCE, Domain::ColourSource},
    {R, D3DRS_SPECULARMATERIALSOURCE, Domain::ColourSource},
    {R, D3DRS_EMISSIVEMATERIALSOURCE, Domain::ColourSource},
    {T, D3DTSS_TEXTURETRANSFORMFLAGS, Domain::TextureTransform},
    {R, D3DRS_COLORWRITEENABLE, Domain::WriteMask},
    {R, D3DRS_FOGCOLOR, Domain::Plain},
    {R, D3DRS_FOGSTART, Domain::Plain},
    {R, D3DRS_FOGEND, Domain::Plain},
    {R, D3DRS_FOGENABLE, Domain::OnOff},
    {R, D3DRS_FOGDENSITY, Domain::Plain},
    {R, D3DRS_FOGTABLEMODE, Domain::Fog},
    {R, D3DRS_FOGVERTEXMODE, Domain::Fog},
};

// Gives the device value of a code within one domain. On false, out is unchanged, since the
// branches that write it directly always succeed and Lookup writes only on a match.
bool MapValue(Domain domain, int code, std::uint32_t& out) {
  switch (domain) {
    case Domain::Plain:
      // The bits pass unchanged, so a negative int becomes a colour with its top bit set. Direct3D
      // reads fog start, end and density as the bits of a float, so for these the int must carry
      // such bits, not a rounded number.
      out = static_cast<std::uint32_t>(code);
      return true;
    case Domain::WriteMask:
      // Only the four channel bits, red, green, blue and alpha, are kept: 0x1F becomes 0xF. Extra
      // bits are dropped and not refused.
      out = static_cast<std::uint32_t>(code) & 0xF;
      return true;
    case Domain::OnOff: return Lookup(kOnOff, code, out);
    case Domain::SourceBlend: return Lookup(kSourceBlend, code, out);
    case Domain::DestBlend: return Lookup(kDestBlend, code, out);
    case Domain::StageOp: return Lookup(kStageOp, code, out);
    case Domain::StageArg: return Lookup(kStageArg, code, out);
    case Domain::Cull: return Lookup(kCull, code, out);
    case Domain::Compare: return Lookup(kCompare, code, out);
    case Domain::Fill: return Lookup(kFill, code, out);
    case Domain::Shade: return Lookup(kShade, code, out);
    case Domain::Filter: return Lookup(kFilter, code, out);
    case Domain::Address: return Lookup(kAddress, code, out);
    case Domain::ColourSource: return Lookup(kColourSource, code, out);
    case Domain::TextureTransform: return Lookup(kTextureTransform, code, out);
    case Domain::Fog: return Lookup(kFog, code, out);
  }
  // Each listed domain returns inside the switch, so this is reached only by a value outside the
  // enum.
  return false;
}

}  // namespace

// With the type in the source-blend row and BlendSourceAlpha as the value, out becomes
// RenderState, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA. For the light row, the caller's stage is the
// light index and out.value is TRUE or FALSE.
bool MapState(RenderStateType type, int value, StateCall& out) {
  const int index = static_cast<int>(type);
  // The type may come from a cast integer, so both ends are checked before it indexes the table.
  if (index < 0 || index >= RenderStateTypeCount) return false;
  const TypeEntry& entry = kTypes[index];
  // The value is mapped before kind and state are written, so a refused call leaves all of out as
  // the caller had it.
  if (!MapValue(entry.domain, value, out.value)) return false;
  out.kind = entry.kind;
  out.state = entry.state;
  return true;
}

}  // namespace Vellor
