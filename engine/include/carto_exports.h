#pragma once
// Plain exported entry points of libcarto_ce.so. The main program loads the
// library by path and resolves these by their undecorated names. Every
// entry point checks its pointers and lets no exception out; objects leave
// through a raw out-parameter with one reference for the caller.

#include "itf_geometry.h"

#define CARTO_EXPORT extern "C" __attribute__((visibility("default")))

namespace korvath_map {
class ITF_Symbol;  // itf_symbol.h
class ITF_Layer;   // itf_layer.h
}  // namespace korvath_map

// Creates an object by its registered class name: 1, or 0 with *out untouched.
CARTO_EXPORT int create_obj(const wchar_t* className, korvath_map::ITF_Obj** out);

// Reads one object record at the stream's position with a fresh load
// context; returns the bytes consumed, also when no object came back.
CARTO_EXPORT uint32_t instantiate(korvath_map::ITF_StreamX* stream, korvath_map::ITF_Obj** out);

// Keeps the directory part of `path` as the engine workspace directory.
CARTO_EXPORT void set_EngineWorkspace(const wchar_t* path);

// A new, empty geometry of GeometryType `type` (1 to 9): 1, or 0 with *out
// untouched.
CARTO_EXPORT int create_geometry(int type, korvath_map::ITF_Geometry** out);

// Writes the geometry as a geometry stream record at the stream's position;
// returns the bytes written.
CARTO_EXPORT uint32_t geometry2stream(korvath_map::ITF_Geometry* geometry,
                                      korvath_map::ITF_StreamX* stream);

// Reads one geometry stream record at the stream's position; returns the
// bytes consumed. *out is written only when a geometry was read.
CARTO_EXPORT uint32_t stream2geometry(korvath_map::ITF_StreamX* stream,
                                      korvath_map::ITF_Geometry** out);

// Writes the geometry as little-endian WKB at the stream's position;
// returns the bytes written (0 for kinds WKB does not carry).
CARTO_EXPORT uint32_t geometry2wkb(korvath_map::ITF_Geometry* geometry,
                                   korvath_map::ITF_StreamX* stream);

// Reads the WKB that fills the stream from its start; returns the bytes it
// occupies. *out is written only when a geometry was read.
CARTO_EXPORT uint32_t wkb2geometry(korvath_map::ITF_StreamX* stream,
                                   korvath_map::ITF_Geometry** out);

// Symbols with their main style values: a new symbol with id -1 and the
// defaults of its class but for the values passed. Colours are COLORREF
// values (0x00BBGGRR); sizes are millimetres. 1, or 0 for a null out.

// A Gis_SimpleLineSymbol of `width` mm in `colour`, solid.
CARTO_EXPORT int create_simpleLineSymbol(double width, int colour, korvath_map::ITF_Symbol** out);

// A Gis_PointLineSymbol with its defaults: a circle point symbol every 2 mm.
CARTO_EXPORT int create_pointLineSymbol(korvath_map::ITF_Symbol** out);

// A Gis_SimpleFillSymbol filled solid in `fillColour`.
CARTO_EXPORT int create_simpleFillSymbol(int fillColour, double outlineWidth, int outlineColour,
                                         korvath_map::ITF_Symbol** out);

// A Gis_SimpleTextSymbol writing `text` (null: no text).
CARTO_EXPORT int create_simpleTextSymbol(double charWidth, double charHeight, const wchar_t* text,
                                         int colour, korvath_map::ITF_Symbol** out);

// A Gis_SimplePointSymbol (a circle) `size` mm across in `colour`.
CARTO_EXPORT int create_simplePointSymbol(double size, int colour, korvath_map::ITF_Symbol** out);

// A Gis_EnvelopePointSymbol (a rectangle), unfilled.
CARTO_EXPORT int create_envelopePointSymbol(double width, double height, int colour,
                                            korvath_map::ITF_Symbol** out);

// A Gis_PolyPointSymbol without vertices.
CARTO_EXPORT int create_polyPointSymbol(int filled, double outlineWidth, int colour,
                                        korvath_map::ITF_Symbol** out);

// Empty composites.
CARTO_EXPORT int create_multiPointSymbol(korvath_map::ITF_Symbol** out);
CARTO_EXPORT int create_multiLineSymbol(korvath_map::ITF_Symbol** out);
CARTO_EXPORT int create_multiFillSymbol(korvath_map::ITF_Symbol** out);

// A Gis_RasterLayer over the tile pair whose data file is `path` (ending in
// ".rsd"), named after the file: 1, or 0 with *out untouched when out is
// null or the pair does not open. Callers may pass further arguments; they
// are ignored.
CARTO_EXPORT int load_rasterlayer(const wchar_t* path, korvath_map::ITF_Layer** out);

// A new vector layer (Gis_KelLayer) with its three files at `path` (the
// extension is dropped: base.db, base.gdx, base.gdt): 1, or 0 with *out
// untouched when an argument is refused or the files cannot be made.
// `columnInfo` must be a Gis_ColumnInfo and `schema` a Gis_Fields with at
// least one field; the two texts are kept when they fit (2990 and 512
// characters); kind 1 makes a layer of the web-map kind, in metres.
CARTO_EXPORT int create_kellayer(const wchar_t* path, korvath_map::ITF_Layer** out,
                                 korvath_map::ITF_Obj* columnInfo, korvath_map::ITF_Obj* schema,
                                 const wchar_t* infoText, const wchar_t* noteText, int kind);

// The existing vector layer at `path`, read-only when editsRefused is not
// 0: 1, or 0 with *out untouched. The fourth argument is ignored.
CARTO_EXPORT int load_kellayer(const wchar_t* path, korvath_map::ITF_Layer** out, int editsRefused,
                               int reserved);

// A new web tile layer (Gis_RemoteLayer) with its defaults: 1, or 0 for a
// null out. Callers may pass further arguments; they are ignored.
CARTO_EXPORT int load_remotelayer(korvath_map::ITF_Layer** out);

// Calls `hook` with the name of each step of writing a vector layer's
// files (see geo_write_steps.h), process-wide; null removes it. For tests
// that end the program at a chosen step, as a dead battery would.
CARTO_EXPORT void set_WriteStepHook(void (*hook)(const char* step));
