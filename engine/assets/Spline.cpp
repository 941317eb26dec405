/*
 * Builds splines from XML or point by point. LoadXML turns each Point child into a SplinePoint and
 * hands it to AddPoint, where the align and equalLength rules are worked out before the point is
 * stored.
 */
#include "engine/assets/Spline.h"

#include <cmath>

#include "base/data/XMLElement.h"
#include "base/text/NumberText.h"

namespace Korvo {

namespace {

SplineVector Sub(const SplineVector& a, const SplineVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

SplineVector AddScaled(const SplineVector& a, float scale, const SplineVector& d) {
  return {a.x + scale * d.x, a.y + scale * d.y, a.z + scale * d.z};
}

float Length(const SplineVector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The unit vector of v; a zero vector stays zero.
SplineVector Normalised(const SplineVector& v) {
  float length = Length(v);
  return length > 0.0f ? SplineVector{v.x / length, v.y / length, v.z / length} : v;
}

float FloatAttribute(const Qor::Strings::XMLElement& element, const char* name) {
  return static_cast<float>(Qor::StringToFloat(element.GetAttribute(name)));
}

}  // namespace

std::int32_t Spline::AddPoint(SplinePoint point) {
  const SplineVector& p = point.position;
  if (point.align && point.equalLength) {
    // Both rules together mirror the first control point through the position, whatever
    // the second was before (2P - C1).
    point.control2 = AddScaled(p, 1.0f, Sub(p, point.control1));
  } else if (point.align) {
    // Keeps the second control point's distance and takes the direction away from the first: P
    // (10,0), C1 (7,0), C2 (10,5) gives (15,0). If C1 equals P there is no direction, and C2 lands
    // on P.
    point.control2 = AddScaled(p, Length(Sub(point.control2, p)), Normalised(Sub(p, point.control1)));
  } else if (point.equalLength) {
    // Keeps the second control point's direction and takes the first one's distance: the same
    // three points give (10,3).
    point.control2 = AddScaled(p, Length(Sub(p, point.control1)), Normalised(Sub(point.control2, p)));
  }
  points.push_back(point);
  return static_cast<std::int32_t>(points.size()) - 1;
}

bool Spline::LoadXML(const Qor::Strings::XMLElement* element) {
  // Cleared before the check, so a refused element also leaves no points.
  points.clear();
  if (element == nullptr || element->Name() != "Spline") return false;
  for (const auto& child : element->Children()) {
    if (child->Name() != "Point") continue;
    SplinePoint point;
    point.position = {FloatAttribute(*child, "X"), FloatAttribute(*child, "Y"), 0.0f};
    point.control1 = {FloatAttribute(*child, "ControlX1"), FloatAttribute(*child, "ControlY1"), 0.0f};
    point.control2 = {FloatAttribute(*child, "ControlX2"), FloatAttribute(*child, "ControlY2"), 0.0f};
    // With both rules on, AddPoint replaces the control2 just read by the mirror of control1.
    point.align = true;
    point.equalLength = true;
    AddPoint(point);
  }
  loaded = true;
  return true;
}

}  // namespace Korvo
