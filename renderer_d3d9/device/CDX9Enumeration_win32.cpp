// The renderer's enumeration of adapters, device types and display modes, and the
// choice of a mode for the requested size.
#include <algorithm>
#include <utility>

#include "renderer_d3d9/device/CDX9RenderClass.h"

namespace {

using Vellor::AdapterRecord;
using Vellor::DeviceMode;
using Vellor::DeviceRecord;

// The display formats tried on every adapter, in this order.
constexpr D3DFORMAT kDisplayFormats[] = {D3DFMT_A1R5G5B5, D3DFMT_A2R10G10B10, D3DFMT_A8R8G8B8,
                                         D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5,    D3DFMT_X8R8G8B8};
// Hardware comes first, so for each format its record is listed ahead of the reference one, and a
// search that takes the first match meets it sooner.
constexpr D3DDEVTYPE kDeviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};

struct DepthCandidate {
  D3DFORMAT format;
  std::uint32_t maxDepthBits;  // the least depth asked for may not exceed this
  std::uint32_t maxStencilBits;
};
// The order is the preference: FindDepthStencilFormat takes the first entry that passes, so a
// 16-bit depth buffer wins whenever it is enough.
constexpr DepthCandidate kDepthCandidates[] = {
    {D3DFMT_D16, 16, 0}, {D3DFMT_D15S1, 15, 1}, {D3DFMT_D24X8, 24, 0},
    {D3DFMT_D24S8, 24, 8}, {D3DFMT_D24X4S4, 24, 4}, {D3DFMT_D32, 32, 0},
};

// Formats not named here count as 16 bits, unknown ones included. Bits are those of storage, so
// D3DFMT_A2R10G10B10 is 32.
int BitsOf(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_R8G8B8: return 24;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A2R10G10B10: return 32;
    default: return 16;
  }
}

// A display format that the renderer draws into at this depth.
bool AcceptedFormat(D3DFORMAT format, int depthBits) {
  // D3DFMT_A2R10G10B10 is enumerated but refused here, so FindMode never picks it. D3DFMT_R5G6B5
  // passes only for 16 bits.
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: return true;
    case D3DFMT_R5G6B5: return depthBits == 16;
    case D3DFMT_R8G8B8: return depthBits == 24 || depthBits == 32;
    default: return false;
  }
}

// The formats of the default mode for a depth: 24 or 32 bits D3DFMT_R8G8B8 to
// D3DFMT_X8R8G8B8, 16 bits D3DFMT_R5G6B5 to D3DFMT_A1R5G5B5.
bool FitsDepth(D3DFORMAT format, int depthBits) {
  // The comparisons rely on the numeric order of the D3DFORMAT values, 20 to 22 for the first
  // range and 23 to 25 for the second. D3DFMT_A2R10G10B10, at 31, falls outside both.
  if (depthBits == 24 || depthBits == 32) return format >= D3DFMT_R8G8B8 && format <= D3DFMT_X8R8G8B8;
  if (depthBits == 16) return format >= D3DFMT_R5G6B5 && format <= D3DFMT_A1R5G5B5;
  return false;
}

// A format of the depth asked for: 24 bits take the 32-bit formats too (the displays
// of the list have no 24-bit one), so they are preferred to the 16-bit ones.
bool MatchesDepth(D3DFORMAT format, int depthBits) {
  // Asking for 24 accepts D3DFMT_X8R8G8B8 at 32 bits, but asking for 32 does not accept a 16-bit
  // format.
  const int bits = BitsOf(format);
  return bits == depthBits || (depthBits == 24 && bits == 32);
}

bool IsDisplayFormat(D3DFORMAT format) { return format >= D3DFMT_R8G8B8 && format <= D3DFMT_A1R5G5B5; }

}  // namespace

// Needs a valid direct3d. Adapters and modes are appended without clearing the lists, so a second
// run on filled lists would repeat their entries.
void CDX9RenderClass::BuildDeviceList() {
  desktopCompatible = false;
  const UINT count = direct3d->GetAdapterCount();
  for (UINT ordinal = 0; ordinal < count; ++ordinal) {
    AdapterRecord adapter;
    adapter.ordinal = ordinal;
    direct3d->GetAdapterIdentifier(ordinal, 0, &adapter.identifier);
    // The desktop format is needed by the later window checks, so an adapter that cannot report it
    // is left out.
    if (FAILED(direct3d->GetAdapterDisplayMode(ordinal, &adapter.desktop))) continue;
    for (D3DFORMAT format : kDisplayFormats) EnumerateFormat(adapter, format);
    if (!adapter.devices.empty()) adapters.push_back(std::move(adapter));
  }
  // Falls back to full screen, which can be decided only now because the enumeration above is what
  // sets desktopCompatible. The search below must use the corrected value.
  if (windowed && !desktopCompatible) windowed = false;
  for (std::size_t a = 0; a < adapters.size(); ++a) {
    const std::vector<DeviceRecord>& devices = adapters[a].devices;
    for (std::size_t d = 0; d < devices.size(); ++d) {
      // The first record whose window flag equals the wanted mode is selected; without a match the
      // current selection stays as it was.
      if (devices[d].windowedDevice != windowed) continue;
      currentAdapter = a;
      adapters[a].currentDevice = d;
      return;
    }
  }
}

// Makes a separate device record for each usable pair of format and device type, so one adapter
// can hold several records of the same type.
void CDX9RenderClass::EnumerateFormat(AdapterRecord& adapter, D3DFORMAT format) {
  std::vector<std::pair<UINT, UINT>> sizes;
  const UINT modeCount = direct3d->GetAdapterModeCount(adapter.ordinal, format);
  for (UINT i = 0; i < modeCount; ++i) {
    D3DDISPLAYMODE mode{};
    if (FAILED(direct3d->EnumAdapterModes(adapter.ordinal, format, i, &mode))) continue;
    const std::pair<UINT, UINT> size{mode.Width, mode.Height};
    // The adapter reports a size once per refresh rate, so 800x600 at 60 and 75 Hz would appear
    // twice; only one is kept. The sort then orders by width and, for equal widths, by height.
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
  }
  std::sort(sizes.begin(), sizes.end());
  for (D3DDEVTYPE type : kDeviceTypes) {
    DeviceRecord record;
    record.type = type;
    record.name = type == D3DDEVTYPE_HAL ? "HAL" : "REF";
    if (FAILED(direct3d->GetDeviceCaps(adapter.ordinal, type, &record.caps))) continue;
    DWORD behaviour = 0;
    D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
    if (!UsableFormat(adapter, record, format, &behaviour, &depthFormat)) continue;
    const Qor::Graphic::ImageFormat imageFormat = Vellor::ImageFormatOfD3D(format);
    for (const auto& size : sizes) {
      record.modes.push_back(DeviceMode{size.first, size.second, behaviour, format, depthFormat});
      DisplayMode listed;
      listed.width = static_cast<std::int32_t>(size.first);
      listed.height = static_cast<std::int32_t>(size.second);
      listed.format = imageFormat;
      modes.push_back(listed);
    }
    if (record.modes.empty()) continue;
    // The default is chosen before the record is moved into the adapter, since its modes are read
    // and currentMode is written here.
    SelectDefaultMode(adapter.ordinal, &adapter, &record);
    adapter.devices.push_back(std::move(record));
  }
}

bool CDX9RenderClass::UsableFormat(const AdapterRecord& adapter, DeviceRecord& record, D3DFORMAT format,
                                   DWORD* behaviour, D3DFORMAT* depthFormat) {
  // Full-screen support is required of each format; window support only sets flags. Flags set
  // before a later refusal do no harm, because the caller drops the record.
  if (FAILED(direct3d->CheckDeviceType(adapter.ordinal, record.type, format, format, FALSE))) return false;
  if (SUCCEEDED(direct3d->CheckDeviceType(adapter.ordinal, record.type, format, format, TRUE))) {
    record.canDoWindowed = record.windowedDevice = true;
    if (record.type == D3DDEVTYPE_HAL &&
        SUCCEEDED(direct3d->CheckDeviceType(adapter.ordinal, D3DDEVTYPE_HAL, adapter.desktop.Format, format, FALSE)))
      desktopCompatible = true;
  }
  *behaviour = ChooseBehaviour(record.caps, format);
  // 0 means that no way of processing vertices was accepted. Without useDepthBuffer the depth
  // format keeps the caller's D3DFMT_UNKNOWN.
  if (*behaviour == 0) return false;
  return !useDepthBuffer || FindDepthStencilFormat(adapter.ordinal, record.type, format, depthFormat);
}

DWORD CDX9RenderClass::ChooseBehaviour(const D3DCAPS9& deviceCaps, D3DFORMAT format) {
  // Candidates run from the most hardware work to the least. Software processing is added whatever
  // the caps say, so the list is never empty.
  std::vector<DWORD> candidates;
  if (deviceCaps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
    if (deviceCaps.DevCaps & D3DDEVCAPS_PUREDEVICE)
      candidates.push_back(D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE);
    candidates.push_back(D3DCREATE_HARDWARE_VERTEXPROCESSING);
    candidates.push_back(D3DCREATE_MIXED_VERTEXPROCESSING);
  }
  candidates.push_back(D3DCREATE_SOFTWARE_VERTEXPROCESSING);
  for (DWORD behaviour : candidates)
    if (AcceptDevice(deviceCaps, behaviour, format) >= 0) return behaviour;
  return 0;
}

// Accepts each combination, so ChooseBehaviour takes its first candidate. A negative result would
// make it try the next one.
HRESULT CDX9RenderClass::AcceptDevice(const D3DCAPS9&, DWORD, D3DFORMAT) { return S_OK; }

bool CDX9RenderClass::FindDepthStencilFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, D3DFORMAT* out) {
  for (const DepthCandidate& candidate : kDepthCandidates) {
    // With 24 depth bits and 8 stencil bits, the entries before D3DFMT_D24S8 are skipped: the
    // first two lack depth and D3DFMT_D24X8 lacks stencil.
    if (minDepthBits > candidate.maxDepthBits || stencilBits > candidate.maxStencilBits) continue;
    if (FAILED(direct3d->CheckDeviceFormat(adapter, type, format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                           candidate.format)))
      continue;
    // A depth format that exists on the device may still not work with this colour format, so both
    // checks must pass before out is written.
    if (FAILED(direct3d->CheckDepthStencilMatch(adapter, type, format, format, candidate.format))) continue;
    *out = candidate.format;
    return true;
  }
  return false;
}

void CDX9RenderClass::SelectDefaultMode(UINT adapter, AdapterRecord* adapterRecord, DeviceRecord* deviceRecord) {
  if (!deviceRecord) {
    Qor::DebugLogF("no device\n");
    return;
  }
  std::vector<DeviceMode>& list = deviceRecord->modes;
  deviceRecord->currentMode = 0;
  // First choice: 640x480 in a format of the requested depth. A hit overwrites chosenMode, even
  // one set for an earlier record.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].width != 640 || list[i].height != 480 || !FitsDepth(list[i].format, requestedDepthBits)) continue;
    deviceRecord->currentMode = i;
    chosenMode = DisplayMode{640, 480, Vellor::ImageFormatOfD3D(list[i].format), true};
    break;
  }
  // The requested size is tried only while nothing has been chosen. A hit makes chosenMode.width
  // non-zero, which ends the loop and skips it for later records.
  for (std::size_t i = 0; chosenMode.width == 0 && i < list.size(); ++i) {
    const DeviceMode& mode = list[i];
    LogCategory(Vellor::kCategoryFull, "SelectDefaultMode  mode %dx%dx%d", static_cast<int>(mode.width),
                static_cast<int>(mode.height), static_cast<int>(mode.format));
    if (static_cast<int>(mode.width) != requestedWidth || static_cast<int>(mode.height) != requestedHeight ||
        !IsDisplayFormat(mode.format))
      continue;
    LogCategory(Vellor::kCategoryFull, "Keep this mode 16/24/32");
    deviceRecord->currentMode = i;
    chosenMode = DisplayMode{requestedWidth, requestedHeight, Vellor::ImageFormatOfD3D(mode.format), true};
  }
  // Only a device that renders in a window makes the desktop usable for a window.
  if (!windowed || !deviceRecord->canDoWindowed) return;
  if (deviceRecord->currentMode < list.size()) {
    if (SUCCEEDED(direct3d->CheckDeviceType(adapter, deviceRecord->type, adapterRecord->desktop.Format,
                                            list[deviceRecord->currentMode].format, FALSE)))
      desktopCompatible = true;
  } else if (!list.empty()) {
    Qor::DebugLogF("CurrentMode out of bounds (%d > %d)", static_cast<int>(deviceRecord->currentMode),
                   static_cast<int>(list.size()));
  }
}

bool CDX9RenderClass::FindModeForSize(int width, int height, int depthBits, bool inWindow) {
  // The first pass takes only preferred formats, the second any accepted one. For 24 bits, a
  // 32-bit format thus wins over a 16-bit one listed earlier.
  return FindMode(width, height, depthBits, inWindow, true) || FindMode(width, height, depthBits, inWindow, false);
}

// Searches hardware devices only and writes the selection just on a hit, so a failed search leaves
// the current one intact.
bool CDX9RenderClass::FindMode(int width, int height, int depthBits, bool inWindow, bool preferredOnly) {
  for (std::size_t a = 0; a < adapters.size(); ++a) {
    AdapterRecord& adapter = adapters[a];
    for (std::size_t d = 0; d < adapter.devices.size(); ++d) {
      DeviceRecord& record = adapter.devices[d];
      if (record.type != D3DDEVTYPE_HAL || (inWindow && !record.canDoWindowed)) continue;
      for (std::size_t m = 0; m < record.modes.size(); ++m) {
        const DeviceMode& mode = record.modes[m];
        if (!inWindow && (static_cast<int>(mode.width) != width || static_cast<int>(mode.height) != height)) continue;
        // A window ignores the requested size and depth: the format is tested against its own
        // bits, and the one equal to the desktop's is preferred.
        const int bits = inWindow ? BitsOf(mode.format) : depthBits;
        if (!AcceptedFormat(mode.format, bits)) continue;
        const bool preferred = inWindow ? mode.format == adapter.desktop.Format : MatchesDepth(mode.format, depthBits);
        if (preferredOnly && !preferred) continue;
        currentAdapter = a;
        adapter.currentDevice = d;
        record.currentMode = m;
        // In a window chosenMode is left unchanged, as the size of the mode found need not be the
        // size asked for.
        if (!inWindow) chosenMode = DisplayMode{width, height, Vellor::ImageFormatOfD3D(mode.format), true};
        return true;
      }
    }
  }
  return false;
}
