// Hosts without Win32: no window styles to keep and no GUI font to draw.
#include "renderer_d3d9/drawing/KBasicRenderer.h"

void KBasicRenderer::AdjustWindowForMode(void*, bool) {}

bool KBasicRenderer::DrawDefaultFontImage(Qor::Graphic::ImageData&) { return false; }
