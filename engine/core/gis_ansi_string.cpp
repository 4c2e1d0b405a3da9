/*
 * Copies a text object and moves its text to and from a stream as one string record. Both copying
 * methods allocate without throwing and leave the reference to HandOut; a null stream makes Save
 * and Load answer 0.
 */
#include "core/gis_ansi_string.h"

#include "core/gis_class_registry.h"
#include "core/string_record.h"

namespace korvath_map {

int Gis_AnsiString::HandOutCopy(const std::string& text, ITF_AnsiString** out) {
  if (!out) return 0;
  return HandOut(new (std::nothrow) Gis_AnsiString(text), out);
}

int Gis_AnsiString::Clone(ITF_Obj** out) {
  if (!out) return 0;
  return HandOut(new (std::nothrow) Gis_AnsiString(m_text), out);
}

uint32_t Gis_AnsiString::Save(ITF_StreamX* stream, Gis_PersistContext*) {
  return stream ? WriteString(stream, m_text) : 0;
}

uint32_t Gis_AnsiString::Load(ITF_StreamX* stream, Gis_PersistContext*) {
  return stream ? ReadString(stream, m_text) : 0;
}

void Gis_AnsiString::Set(const char* text) {
  // Null keeps the old text, while an empty text replaces it.
  if (!text) return;
  m_text = std::string(text);  // a copy first: text may point into m_text
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_AnsiString)
