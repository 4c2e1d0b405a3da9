#include "settings/xml_file.h"

#include <cstdio>
#include <memory>

#include "geo_open_regular.h"
#include "geo_path.h"
#include "geo_replace_file.h"

namespace {

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

bool XmlFile::Load(const Geo_string& path) {
  // TinyXML condenses runs of blanks in texts and trims their ends unless
  // told once, process-wide, not to; names and values must read back as
  // they were written ("a  b", " x"). Blank-only texts between elements are
  // still dropped.
  [[maybe_unused]] static const bool keepBlanks = (TiXmlBase::SetCondenseWhiteSpace(false), true);
  // A folder opens for reading too, and its size reads as the largest
  // offset, which the parser would try to allocate; a pipe would hold the
  // program until something wrote to it.
  std::unique_ptr<FILE, FileCloser> file(Geo_OpenRegularStream(path));
  if (!file) return false;
  // The files hold code-page bytes under the declared encoding "gb2312";
  // the legacy mode passes every byte through for XmlText to convert.
  return doc.LoadFile(file.get(), TIXML_ENCODING_LEGACY);
}

bool XmlFile::Save(const Geo_string& path, mode_t mode) const {
  TiXmlPrinter printer;
  if (!doc.Accept(&printer)) return false;
  return Geo_ReplaceFile(Geo_PathToNative(path), {printer.Str()}, mode);
}

TiXmlElement* XmlFile::Root(const char* name) {
  TiXmlElement* root = doc.RootElement();
  return root && root->ValueStr() == name ? root : nullptr;
}

bool XmlToCodePage(const Geo_string& text, std::string& bytes) {
  bytes = text.toMultiByte();
  // A character without a GBK form comes out replaced (or the whole text
  // empty); storing that would silently change the value, so only a text
  // that reads back the same is accepted.
  return Geo_string(bytes) == text;
}

Geo_string XmlText(const TiXmlElement* element) {
  const TiXmlNode* child = element->FirstChild();
  const TiXmlText* text = child ? child->ToText() : nullptr;
  return text ? Geo_string(text->Value()) : Geo_string();
}

bool XmlSetText(TiXmlElement* element, const Geo_string& text) {
  std::string bytes;
  if (!XmlToCodePage(text, bytes)) return false;
  if (TiXmlNode* first = element->FirstChild()) element->RemoveChild(first);
  element->LinkEndChild(new TiXmlText(bytes));
  return true;
}

Geo_string XmlAttribute(const TiXmlElement* element, const char* name) {
  const char* value = element->Attribute(name);
  return value ? Geo_string(value) : Geo_string();
}

Geo_string XmlFirstAttribute(const TiXmlElement* element) {
  const TiXmlAttribute* first = element->FirstAttribute();
  return first ? Geo_string(first->Value()) : Geo_string();
}

int XmlIntAttribute(const TiXmlElement* element, const char* name) {
  return XmlAttribute(element, name).toInt();
}

bool XmlSetAttribute(TiXmlElement* element, const char* name, const Geo_string& value) {
  std::string bytes;
  if (!XmlToCodePage(value, bytes)) return false;
  element->SetAttribute(name, bytes);
  return true;
}

bool WriteXmlChild(TiXmlElement* parent, const char* name, const Geo_string& value) {
  std::string bytes;
  if (!parent || !XmlToCodePage(value, bytes)) return false;
  auto* child = new TiXmlElement(name);
  if (!bytes.empty()) child->LinkEndChild(new TiXmlText(bytes));
  parent->LinkEndChild(child);
  return true;
}
