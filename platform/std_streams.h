// The standard streams of a command-line program: whether they reach a terminal.
#ifndef VLM_PLATFORM_STD_STREAMS_H_
#define VLM_PLATFORM_STD_STREAMS_H_

namespace vlm::platform {

bool standardErrorIsTerminal();

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_STD_STREAMS_H_
