// Everything the program takes from the machine, in one bundle handed to every module.
#ifndef VLM_PLATFORM_PLATFORM_H_
#define VLM_PLATFORM_PLATFORM_H_

#include "platform/command_processor.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/printer.h"

namespace vlm::platform {

struct Platform {
  Console& console;
  DosFiles& files;
  Printer& printer;
  CommandProcessor& commands;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_PLATFORM_H_
