#pragma once
// Symbols of the stand-in platform library are visible to every module that links it.
#define VQHOST_API __attribute__((visibility("default")))
