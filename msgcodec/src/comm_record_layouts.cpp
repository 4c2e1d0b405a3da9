// The layout of every fixed-size message: its fixed length, the type ids its
// frame check accepts and its field table, derived from the record's field
// list. The static_assert ties each list to its length, so a field list that
// disagrees with the message's length does not build.

#include <cstddef>

#include "comm_defect_records.h"
#include "comm_geometry_records.h"
#include "comm_meter_records.h"
#include "comm_msghead.h"
#include "comm_session_records.h"

#define COMM_SPEC_U8(R, name, arg) {#name, Comm_FieldKind::U8, 1, offsetof(R, name)},
#define COMM_SPEC_U16(R, name, arg) {#name, Comm_FieldKind::U16, 2, offsetof(R, name)},
#define COMM_SPEC_U32(R, name, arg) {#name, Comm_FieldKind::U32, 4, offsetof(R, name)},
#define COMM_SPEC_I32(R, name, arg) {#name, Comm_FieldKind::I32, 4, offsetof(R, name)},
#define COMM_SPEC_F32(R, name, arg) {#name, Comm_FieldKind::F32, 4, offsetof(R, name)},
#define COMM_SPEC_TEXT(R, name, width) {#name, Comm_FieldKind::TEXT, width, offsetof(R, name)},
#define COMM_SPEC_SKIP(R, name, width) {#name, Comm_FieldKind::SKIP, width, 0},
#define COMM_SPEC(kind, name, arg) COMM_SPEC_##kind(Record, name, arg)

namespace {
template <size_t N>
constexpr uint32_t WireSize(const Comm_FieldSpec (&fields)[N]) {
  uint32_t sum = 0;
  for (const Comm_FieldSpec& f : fields) sum += f.width;
  return sum;
}
}  // namespace

// headerBytes: 0 when the fields are the header itself, else 12.
#define COMM_LAYOUT(Rec, FIELDS, headerBytes, LENGTH, ...)                       \
  namespace layout_##Rec {                                                       \
  using Record = Rec;                                                            \
  constexpr Comm_FieldSpec fields[] = {FIELDS(COMM_SPEC)};                       \
  constexpr uint16_t ids[] = {__VA_ARGS__};                                      \
  static_assert(headerBytes + WireSize(fields) == LENGTH,                        \
                #Rec ": field widths do not add up to its length");              \
  constexpr Comm_MessageLayout layout{LENGTH, ids, fields, headerBytes == 0,     \
                                      sizeof(Rec)};                              \
  }                                                                              \
  const Comm_MessageLayout& Comm_LayoutOf(const Rec*) { return layout_##Rec::layout; }

#define COMM_FIXED(Rec, FIELDS, LENGTH, ...) COMM_LAYOUT(Rec, FIELDS, 12, LENGTH, __VA_ARGS__)

COMM_LAYOUT(Comm_MsgHead, COMM_MSGHEAD_FIELDS, 0, 12, 18, 115)
COMM_FIXED(Comm_Login, COMM_LOGIN_FIELDS, 56, 1, 100)
COMM_FIXED(Comm_LoginAck, COMM_LOGINACK_FIELDS, 24, 2, 120)
COMM_FIXED(Comm_TaskQuery, COMM_TASKQUERY_FIELDS, 30, 3, 106)
COMM_FIXED(Comm_UpTaskAck, COMM_UPTASKACK_FIELDS, 459, 4, 9, 105, 107)
COMM_FIXED(Comm_DownTaskAck, COMM_DOWNTASKACK_FIELDS, 144, 8, 10, 103, 110)
COMM_FIXED(Comm_PosOrReport, COMM_POSORREPORT_FIELDS, 97, 11, 12, 121, 127, 128)
COMM_FIXED(Comm_ChangePWD, COMM_CHANGEPWD_FIELDS, 88, 19, 118)
COMM_FIXED(Comm_ChangePWDAck, COMM_CHANGEPWDACK_FIELDS, 28, 20, 119)
COMM_FIXED(Comm_MsgConfirm, COMM_MSGCONFIRM_FIELDS, 284, 21)
COMM_FIXED(Comm_Config, COMM_CONFIG_FIELDS, 20, 22, 133)
COMM_FIXED(Comm_PgLayers_Request, COMM_ONE_VALUE_FIELDS, 16, 38, 181)
COMM_FIXED(Comm_PgLayer, COMM_PGLAYER_FIELDS, 96, 39, 182)
COMM_FIXED(Comm_DataSendInfo_Request, COMM_DATASENDINFO_REQUEST_FIELDS, 526, 41)
COMM_FIXED(Comm_GetReplay, COMM_GETREPLAY_FIELDS, 28, 101)
COMM_FIXED(Comm_GetReport, COMM_GETREPLAY_FIELDS, 28, 116)
COMM_FIXED(Comm_RegUser, COMM_REGUSER_FIELDS, 432, 117)
COMM_FIXED(Comm_RegUserAck, COMM_REGUSERACK_FIELDS, 104, 131)
COMM_FIXED(Comm_GetInit, COMM_ONE_VALUE_FIELDS, 16, 132)
COMM_FIXED(Comm_NewProj_Ack, COMM_NEWPROJ_ACK_FIELDS, 80, 135)
COMM_FIXED(Comm_GetNewProj, COMM_NEWPROJ_ACK_FIELDS, 80, 136)

COMM_FIXED(Comm_Defect_Detail, COMM_DEFECT_DETAIL_FIELDS, 100, 144)
COMM_FIXED(Comm_ElimDefect_Sta_Request, COMM_ELIMDEFECT_STA_REQUEST_FIELDS, 172,
           33, 154, 155, 156, 157, 158, 159, 160, 161)
COMM_FIXED(Comm_Group_PrjStart, COMM_GROUP_PRJSTART_FIELDS, 20, 169)
COMM_FIXED(Comm_Defect_InPlace, COMM_DEFECT_INPLACE_FIELDS, 280, 34)
COMM_FIXED(Comm_Task_Progress, COMM_TASK_PROGRESS_FIELDS, 192, 170, 172)

// 147 is created for this class by the catalogue but not accepted by its
// frame check; the other geometry request pairs accept both of their ids.
COMM_FIXED(Comm_GeoStatisAck, COMM_GEOSTATISACK_FIELDS, 108, 23, 112, 114, 146, 188)
COMM_FIXED(Comm_GeoMetry_Request, COMM_GEOMETRY_REQUEST_FIELDS, 400,
           14, 16, 123, 125, 152, 153)
COMM_FIXED(Comm_GeoMetry_Layer_Request, COMM_GEOMETRY_LAYER_REQUEST_FIELDS, 280,
           25, 150, 151, 190)
COMM_FIXED(Comm_GeoMetry_Task_Request, COMM_GEOMETRY_TASK_REQUEST_FIELDS, 140,
           27, 148, 149, 192)
COMM_FIXED(Comm_GeoMetry_Group_Request, COMM_GEOMETRY_GROUP_REQUEST_FIELDS, 44, 194)

COMM_FIXED(Comm_Meter, COMM_METER_FIELDS, 381, 35, 37, 173, 175, 176, 177, 178, 179, 180)

