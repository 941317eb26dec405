/*
 * Cuts a square page into rectangles by splitting the leaves of a binary tree. The constructor
 * makes the whole page one free leaf. Insert has InsertInto find or cut a leaf of the exact size
 * and only then marks it occupied, so a failed insert leaves the tree as it was.
 */
#include "renderer_d3d9/fonts/SectionLayout.h"

namespace Vellor {

SectionLayout::SectionLayout(int size) : root_(std::make_unique<Node>()) { root_->rect = {0, 0, size, size}; }

SectionLayout::~SectionLayout() = default;

bool SectionLayout::Insert(int w, int h, std::uint32_t occupant, PageRect& placed) {
  if (w <= 0 || h <= 0) return false;
  Node* node = InsertInto(root_.get(), w, h);
  if (!node) return false;
  node->occupied = true;
  node->occupant = occupant;
  placed = node->rect;
  return true;
}

SectionLayout::Node* SectionLayout::InsertInto(Node* node, int w, int h) {
  while (true) {
    if (node->first) {
      Node* found = InsertInto(node->first.get(), w, h);
      return found ? found : InsertInto(node->second.get(), w, h);
    }
    const PageRect r = node->rect;
    if (node->occupied || r.x1 - r.x0 < w || r.y1 - r.y0 < h) return nullptr;
    if (r.x1 - r.x0 == w && r.y1 - r.y0 == h) return node;
    node->first = std::make_unique<Node>();
    node->second = std::make_unique<Node>();
    // For 20 by 10 in an empty page of 256, dw is 236 and dh 246, so the first child is a
    // full-width strip 10 high. The next pass has dh 0 and cuts that strip to 20 wide.
    const int dw = (r.x1 - r.x0) - w;
    const int dh = (r.y1 - r.y0) - h;
    if (dh < dw) {
      node->first->rect = {r.x0, r.y0, r.x0 + w, r.y1};
      node->second->rect = {r.x0 + w, r.y0, r.x1, r.y1};
    } else {
      node->first->rect = {r.x0, r.y0, r.x1, r.y0 + h};
      node->second->rect = {r.x0, r.y0 + h, r.x1, r.y1};
    }
    // Step on into the first child, a fresh leaf cut to the width or the height.
    node = node->first.get();
  }
}

}  // namespace Vellor
