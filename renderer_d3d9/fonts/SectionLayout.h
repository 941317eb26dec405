#pragma once
// Packs rectangles into one square page as a rectangle tree: each insert takes the first
// free leaf that fits and splits it along the side with more room left.

#include <cstdint>
#include <memory>

namespace Vellor {

struct PageRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

class SectionLayout {
 public:
  explicit SectionLayout(int size);
  ~SectionLayout();
  SectionLayout(const SectionLayout&) = delete;
  SectionLayout& operator=(const SectionLayout&) = delete;

  // Places a w by h rectangle for the occupant; false when no free leaf takes it.
  bool Insert(int w, int h, std::uint32_t occupant, PageRect& placed);
  // Calls visit(occupant, rectangle) for every occupied leaf, left subtree first.
  template <class Visit>
  void ForEach(Visit visit) const {
    Walk(root_.get(), visit);
  }

 private:
  struct Node {
    PageRect rect;
    std::unique_ptr<Node> first;
    std::unique_ptr<Node> second;
    bool occupied = false;
    std::uint32_t occupant = 0;
  };

  static Node* InsertInto(Node* node, int w, int h);
  template <class Visit>
  static void Walk(const Node* node, Visit& visit) {
    if (!node) return;
    if (node->occupied) visit(node->occupant, node->rect);
    Walk(node->first.get(), visit);
    Walk(node->second.get(), visit);
  }

  std::unique_ptr<Node> root_;
};

}  // namespace Vellor
