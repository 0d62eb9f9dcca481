/*
 * Opens a shared library at run time and fills a table of function pointers from it, so callers
 * get either a complete ChafaLibrary or null. chafaLibrary() keeps one such table for the whole
 * process.
 */
#include "platform/graphics/chafa_library.h"

#include <dlfcn.h>

#include <memory>

namespace vlm::platform {

namespace {

// Function is deduced from the table field, so the address takes the signature declared there;
// dlsym looks up the name alone.
template <typename Function>
bool resolve(void* handle, const char* symbol, Function& to) {
  void* address = ::dlsym(handle, symbol);
  to = reinterpret_cast<Function>(address);
  return address != nullptr;
}

}  // namespace

std::unique_ptr<const ChafaLibrary> loadChafaLibrary(const char* name) {
  // RTLD_NOW binds undefined functions here, so an incomplete installation fails now and not in a
  // later call.
  void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  auto lib = std::make_unique<ChafaLibrary>();
  // The chain stops at the first missing symbol and leaves the later fields null, so lib may be
  // returned only when all is true.
  const bool all =
      resolve(handle, "chafa_term_db_get_default", lib->termDbGetDefault) &&
      resolve(handle, "chafa_term_db_detect", lib->termDbDetect) &&
      resolve(handle, "chafa_term_info_have_seq", lib->termInfoHaveSeq) &&
      resolve(handle, "chafa_term_info_unref", lib->termInfoUnref) &&
      resolve(handle, "chafa_calc_canvas_geometry", lib->calcCanvasGeometry) &&
      resolve(handle, "chafa_canvas_config_new", lib->canvasConfigNew) &&
      resolve(handle, "chafa_canvas_config_set_geometry", lib->canvasConfigSetGeometry) &&
      resolve(handle, "chafa_canvas_config_set_cell_geometry", lib->canvasConfigSetCellGeometry) &&
      resolve(handle, "chafa_canvas_config_set_pixel_mode", lib->canvasConfigSetPixelMode) &&
      resolve(handle, "chafa_canvas_config_set_canvas_mode", lib->canvasConfigSetCanvasMode) &&
      resolve(handle, "chafa_canvas_config_set_symbol_map", lib->canvasConfigSetSymbolMap) &&
      resolve(handle, "chafa_canvas_config_unref", lib->canvasConfigUnref) &&
      resolve(handle, "chafa_symbol_map_new", lib->symbolMapNew) &&
      resolve(handle, "chafa_symbol_map_add_by_tags", lib->symbolMapAddByTags) &&
      resolve(handle, "chafa_symbol_map_unref", lib->symbolMapUnref) &&
      resolve(handle, "chafa_canvas_new", lib->canvasNew) &&
      resolve(handle, "chafa_canvas_draw_all_pixels", lib->canvasDrawAllPixels) &&
      resolve(handle, "chafa_canvas_print", lib->canvasPrint) &&
      resolve(handle, "chafa_canvas_unref", lib->canvasUnref) &&
      // glib comes in with libchafa; the handle reaches it too.
      resolve(handle, "g_string_free", lib->stringFree);
  if (!all) {
    ::dlclose(handle);
    return nullptr;
  }
  return lib;
}

const ChafaLibrary* chafaLibrary() {
  // Initialised once, even with several threads calling; a null result is kept too, so a failed
  // load is not retried.
  static const std::unique_ptr<const ChafaLibrary> lib = loadChafaLibrary("libchafa.so.0");
  return lib.get();
}

}  // namespace vlm::platform
