/*
 * Lets separate pieces of code hook the window procedure, each under its own name. AddHandler and
 * RemoveHandler edit the chain, Dispatch feeds a message in at the front, and a handler calls
 * Callnext from inside its function to let the rest see it. A handler that does not call it ends
 * the message there. The front handler's return value is the result of Dispatch, so a handler
 * passing a message on normally returns what Callnext gave it.
 */
#pragma once
// The main window's chain of named message handlers. The first handler gets each
// message and may pass it on with Callnext; the end of the chain is the default
// window procedure.

#include <cstdint>
#include <string>
#include <vector>

#include "base/plugin_border/Service.h"

namespace Korvo {

using WindowHandle = void*;
using MessageResult = std::intptr_t;
using SubclassFunction = MessageResult (*)(void* userData, WindowHandle window, unsigned message,
                                           std::uintptr_t wParam, std::intptr_t lParam);

class ISubclassManager : public Qor::IService {
 public:
  virtual bool AddHandler(const char* name, void* userData, SubclassFunction function) = 0;
  virtual bool RemoveHandler(const char* name) = 0;
  virtual bool IsEmpty() = 0;
  virtual MessageResult Dispatch(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                 std::intptr_t lParam) = 0;
  virtual MessageResult Callnext(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                 std::intptr_t lParam) = 0;
};

class SubclassManager : public Qor::Service::ServiceImpl<ISubclassManager> {
 public:
  // The end of the chain: DefWindowProcA in the program.
  explicit SubclassManager(SubclassFunction defaultProcedure) : defaultProcedure_(defaultProcedure) {}

  bool AddHandler(const char* name, void* userData, SubclassFunction function) override;
  // True for an unknown name too. While a message is being handled, the handler stays linked and
  // can still be called until the outermost handler call returns.
  bool RemoveHandler(const char* name) override;
  bool IsEmpty() override { return handlers_.empty(); }
  MessageResult Dispatch(WindowHandle window, unsigned message, std::uintptr_t wParam,
                         std::intptr_t lParam) override;
  // Meant for use inside a handler that Dispatch started; with no Dispatch in progress it logs an
  // error and returns 0.
  MessageResult Callnext(WindowHandle window, unsigned message, std::uintptr_t wParam,
                         std::intptr_t lParam) override;

 private:
  struct Handler {
    std::string name;
    // Handed back to function unchanged and not owned here; it has to stay valid as long as the
    // handler is linked.
    void* userData;
    SubclassFunction function;
  };

  std::vector<Handler>::iterator Find(const std::string& name);
  MessageResult CallHandler(const Handler& handler, WindowHandle window, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam);
  void Unlink(const std::string& name);

  SubclassFunction defaultProcedure_;
  std::vector<Handler> handlers_;
  // The name of the handler reached by each Dispatch in progress, the innermost last.
  std::vector<std::string> current_;
  std::vector<std::string> pendingRemovals_;
  // Handler calls now running, counting those from Dispatch and Callnext alike; removals wait
  // while it is above 0.
  int depth_ = 0;
};

}  // namespace Korvo
