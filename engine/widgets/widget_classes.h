#pragma once
// Registers every widget component that screen templates may name.
namespace engine {

void register_widget_classes();

} // namespace engine
