# Warnings, sanitizers: applied to every target of the project. Every sanitizer finding
# stops the program (-fno-sanitize-recover=all), so a test or fuzz run cannot pass over it.
add_compile_options(-Wall -Wextra -Wshadow)
if(VLM_WERROR)
  add_compile_options(-Werror)
endif()
if(VLM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VLM_FUZZ)
  # Every library gets coverage for libFuzzer; the fuzz executables link the fuzzer itself.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
