#pragma once
// The names under which the program's parts offer themselves in the service registry.

namespace Qor::ServiceName {

// The application's framework and value registry.
constexpr char Application[] = "Application";
// The same value registry, as the registry the whole program shares.
constexpr char GlobalRegistry[] = "GlobalRegistry";
constexpr char ValueStorage[] = "ValueStorage";
// The main window and its render frame (size, format, full-screen flag).
constexpr char Window[] = "Window";
constexpr char WindowFrame[] = "WindowFrame";
// The main window's procedure chain.
constexpr char SubclassManager[] = "SubclassManager";
constexpr char AssetLoader[] = "AssetLoader";
constexpr char ImageLoader[] = "ImageLoader";
constexpr char Logger[] = "Logger";
// The global event queue.
constexpr char GlobalQueue[] = "GlobalQueue";
// The GUI root.
constexpr char GUI[] = "GUI";
// The plug-ins.
constexpr char Renderer[] = "Renderer";
constexpr char Sound[] = "Sound";
constexpr char Music[] = "Music";
constexpr char Input[] = "Input";

}  // namespace Qor::ServiceName
