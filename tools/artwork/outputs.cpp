/*
 * Turns finished pictures into the bytes of output files: single PNG or BMP pictures, an XML list
 * for Qt's resource compiler, and a C++ source with the PNG bytes embedded. Everything is built in
 * memory and returned, so writing it to disk is the caller's part. LibrarySource takes the
 * pictures and their PNG bytes as two lists matched by index.
 */
#include "outputs.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>

#include <map>

namespace {

QByteArray FileBytes(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.write(image);
  return bytes;
}

}  // namespace

QByteArray PngBytes(const QImage& image) { return FileBytes(image, "png"); }

QByteArray BmpBytes(const QImage& image) {
  return FileBytes(image.convertToFormat(QImage::Format_RGB888), "bmp");
}

QByteArray ResourceList(const std::vector<Artwork>& pictures, const QString& folder,
                        const QString& listFolder) {
  const QDir from(listFolder);
  QByteArray list = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/artwork\">\n";
  for (const Artwork& picture : pictures) {
    const QString name = ArtworkFileName(picture);
    // Relative to the list's own folder, where the resource compiler looks: `folder` "/w/out/pics"
    // and `listFolder` "/w/out" give "pics/a.png".
    const QString path = from.relativeFilePath(QDir(folder).absoluteFilePath(name));
    list += QString("  <file alias=\"%1\">%2</file>\n").arg(name, path).toUtf8();
  }
  list += "</qresource>\n</RCC>\n";
  return list;
}

namespace {

QByteArray HexRows(const QByteArray& bytes) {
  QByteArray rows;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    rows += i % 12 == 0 ? "\n    " : " ";
    // The cast stops a signed char from being sign-extended: 0x89, a PNG's first byte, would print
    // as 0xffffff89.
    rows += QString::asprintf("0x%02x,", uint8_t(bytes[i])).toLatin1();
  }
  return rows;
}

}  // namespace

QByteArray LibrarySource(const std::vector<Artwork>& pictures, const std::vector<QByteArray>& pngs,
                         const QString& source) {
  std::map<uint32_t, int> lines;  // id to the line describing it
  for (const Artwork& picture : pictures) {
    auto [at, added] = lines.emplace(picture.id, picture.lineNumber);
    if (!added)
      throw DescriptionError(source.toStdString() + ":" + std::to_string(picture.lineNumber) +
                             ": an icon library has one id space; id " +
                             std::to_string(picture.id) + " is already on line " +
                             std::to_string(at->second));
  }
  QByteArray text = "// The pictures of an icon library, made by the artwork generator from " +
                    source.toUtf8() +
                    ".\n// Generated: change the descriptions, not this file.\n"
                    "#include \"icon_library.h\"\n\nnamespace {\n";
  // The id becomes part of the array's name, so a repeated one would not compile; `pngs` needs an
  // entry for each picture, in the same order.
  for (size_t i = 0; i < pictures.size(); ++i)
    text += "\nconst uint8_t kPicture" + QByteArray::number(pictures[i].id) + "[] = {" +
            HexRows(pngs[i]) + "\n};\n";
  text +=
      "\nstruct Picture {\n  uint32_t id;\n  const uint8_t* bytes;\n  uint32_t size;\n};\n\n"
      "const Picture kPictures[] = {\n";
  for (const Artwork& picture : pictures) {
    const QByteArray id = QByteArray::number(picture.id);
    text += "    {" + id + ", kPicture" + id + ", sizeof kPicture" + id + "},\n";
  }
  // The generated lookup hands out pointers into static arrays, so its callers free nothing.
  text +=
      "};\n\n}  // namespace\n\n"
      "int GetIconResource(uint32_t id, const uint8_t** bytes, uint32_t* size) {\n"
      "  if (!bytes || !size) return 0;\n"
      "  for (const Picture& picture : kPictures) {\n"
      "    if (picture.id != id) continue;\n"
      "    *bytes = picture.bytes;\n"
      "    *size = picture.size;\n"
      "    return 1;\n"
      "  }\n"
      "  return 0;\n"
      "}\n";
  return text;
}
