#pragma once
// An object that carries its class name and can copy itself: the base of the game
// states and the GUI components, which are made by class name through a clone factory.

#include <string>

namespace Korvo {

class ICloneAble {
 public:
  virtual ~ICloneAble() = default;
  // A new copy of this object; the caller owns it.
  virtual ICloneAble* Clone() = 0;

  std::string GetClassName() const { return className_; }
  void SetClassName(const std::string& name) { className_ = name; }

 private:
  std::string className_;
};

}  // namespace Korvo
