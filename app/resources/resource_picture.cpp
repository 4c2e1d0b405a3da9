#include "resources/resource_picture.h"

#include "icon_library.h"

// Global scope: Q_INIT_RESOURCE declares the registration function in the
// namespace it is used in. The pictures are compiled into this static
// library, and nothing else refers to them, so the linker would drop their
// registration unless it is called from here.
static void RegisterProgramPictures() { Q_INIT_RESOURCE(program_artwork); }

namespace {

QImage ProgramPicture(ResourceKind kind, UINT id) {
  [[maybe_unused]] static const bool registered = (RegisterProgramPictures(), true);
  const char* prefix = kind == ResourceKind::Icon ? "icon" : "bitmap";
  return QImage(QString(":/artwork/%1-%2.png").arg(prefix).arg(id));
}

QImage LibraryPicture(HMODULE module, UINT id) {
  auto picture =
      reinterpret_cast<GetIconResourceFunction>(GetProcAddress(module, kIconResourceExport));
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  if (!picture || !picture(id, &bytes, &size)) return QImage();
  return QImage::fromData(QByteArrayView(bytes, qsizetype(size)), "PNG");
}

}  // namespace

QImage ResourcePicture(HMODULE module, ResourceKind kind, UINT id) {
  return module == ProgramInstance() ? ProgramPicture(kind, id) : LibraryPicture(module, id);
}
