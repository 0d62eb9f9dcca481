// libchafa, loaded only when a picture is really drawn on a terminal: a program that writes
// its pictures to a file, or never shows one, starts without it and without glib.
#ifndef VLM_PLATFORM_GRAPHICS_CHAFA_LIBRARY_H_
#define VLM_PLATFORM_GRAPHICS_CHAFA_LIBRARY_H_

#include <chafa.h>

#include <memory>

namespace vlm::platform {

// The functions of libchafa (and of glib beneath it) that the terminal display calls.
struct ChafaLibrary {
  decltype(&chafa_term_db_get_default) termDbGetDefault;
  decltype(&chafa_term_db_detect) termDbDetect;
  decltype(&chafa_term_info_have_seq) termInfoHaveSeq;
  decltype(&chafa_term_info_unref) termInfoUnref;
  decltype(&chafa_calc_canvas_geometry) calcCanvasGeometry;
  decltype(&chafa_canvas_config_new) canvasConfigNew;
  decltype(&chafa_canvas_config_set_geometry) canvasConfigSetGeometry;
  decltype(&chafa_canvas_config_set_cell_geometry) canvasConfigSetCellGeometry;
  decltype(&chafa_canvas_config_set_pixel_mode) canvasConfigSetPixelMode;
  decltype(&chafa_canvas_config_set_canvas_mode) canvasConfigSetCanvasMode;
  decltype(&chafa_canvas_config_set_symbol_map) canvasConfigSetSymbolMap;
  decltype(&chafa_canvas_config_unref) canvasConfigUnref;
  decltype(&chafa_symbol_map_new) symbolMapNew;
  decltype(&chafa_symbol_map_add_by_tags) symbolMapAddByTags;
  decltype(&chafa_symbol_map_unref) symbolMapUnref;
  decltype(&chafa_canvas_new) canvasNew;
  decltype(&chafa_canvas_draw_all_pixels) canvasDrawAllPixels;
  decltype(&chafa_canvas_print) canvasPrint;
  decltype(&chafa_canvas_unref) canvasUnref;
  gchar* (*stringFree)(GString* string, gboolean freeSegment);  // g_string_free
};

// Loads the library of that name and looks up every function; null when the library or
// any of the functions is missing. A library once found stays loaded.
std::unique_ptr<const ChafaLibrary> loadChafaLibrary(const char* name);

// libchafa itself, loaded on the first call; null (on every call) when it cannot be.
const ChafaLibrary* chafaLibrary();

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_GRAPHICS_CHAFA_LIBRARY_H_
