#pragma once
// Bezier-style splines of the asset project: points with two control points each.

#include <cstdint>
#include <vector>

namespace Qor::Strings {
class XMLElement;
}

namespace Korvo {

struct SplineVector {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct SplinePoint {
  SplineVector position;
  SplineVector control1;
  SplineVector control2;
  // The second control point lies on the line from the first through the position, on
  // the far side.
  bool align = false;
  // The second control point is as far from the position as the first.
  bool equalLength = false;
};

class Spline {
 public:
  // Reads the "Point" children of a "Spline" element; false for a missing element or
  // another name. Loaded points align and keep equal lengths.
  bool LoadXML(const Qor::Strings::XMLElement* element);
  // Applies the point's rules to its second control point, appends it and returns its index.
  std::int32_t AddPoint(SplinePoint point);

  // Not filled by loading; kept for the users of splines.
  std::vector<SplineVector> positions;
  std::vector<SplinePoint> points;
  bool loaded = false;
};

}  // namespace Korvo
