#pragma once
// Records of the fixed-size session, account and task messages. Fields named
// valueN and textN are carried unchanged; nothing in the system reads them.

#include "comm_record_layout.h"

#define COMM_LOGIN_FIELDS(F) \
  F(TEXT, userName, 12)      \
  F(TEXT, password, 32) /* as typed at login */
COMM_RECORD(Comm_Login, COMM_LOGIN_FIELDS)

#define COMM_LOGINACK_FIELDS(F)                                        \
  F(U32, terminalId, 0) /* low 16 bits become the terminal's idFrom */ \
  F(U32, result, 0)     /* 10 accepted; 11 no user; 12 wrong password; \
                           13 logged in elsewhere; 14 port error */    \
  F(U32, value1, 0)
COMM_RECORD(Comm_LoginAck, COMM_LOGINACK_FIELDS)

#define COMM_TASKQUERY_FIELDS(F)                                  \
  F(U32, value1, 0)                                               \
  F(U16, terminalId, 0) /* leaves value2 unaligned on the wire */ \
  F(U32, value2, 0)                                               \
  F(U32, value3, 0)                                               \
  F(U32, value4, 0)
COMM_RECORD(Comm_TaskQuery, COMM_TASKQUERY_FIELDS)

// The task record; also the element of the task list.
#define COMM_UPTASKACK_FIELDS(F)                                                \
  F(U32, taskType, 0)    /* a kind's server number (kTaskTypes, task_type.h) */ \
  F(TEXT, taskName, 128) /* also the task's project folder and file name */     \
  F(TEXT, text1, 255)                                                           \
  F(TEXT, text2, 32)                                                            \
  F(U32, value1, 0)                                                             \
  F(U32, value2, 0)                                                             \
  F(U32, taskState, 0)  /* 24 new; 26 submitted as finished */                  \
  F(U32, taskSerial, 0) /* larger is newer */                                   \
  F(U32, value3, 0)                                                             \
  F(U32, value4, 0)                                                             \
  F(U32, value5, 0)
COMM_RECORD(Comm_UpTaskAck, COMM_UPTASKACK_FIELDS)

#define COMM_DOWNTASKACK_FIELDS(F)                                 \
  F(TEXT, taskName, 128)                                           \
  F(U32, result, 0) /* 25 stored, 22 parse failed, 23 open failed; \
                       26 submission accepted */
COMM_RECORD(Comm_DownTaskAck, COMM_DOWNTASKACK_FIELDS)

#define COMM_POSORREPORT_FIELDS(F)                                        \
  F(U32, terminalId, 0)                                                   \
  F(U32, longitude, 0) /* degrees x 1 000 000 */                          \
  F(U32, latitude, 0)  /* degrees x 1 000 000 */                          \
  F(U16, speed, 0)     /* knots x 100 */                                  \
  F(U16, course, 0)    /* degrees x 100 */                                \
  F(U32, fixTime, 0)   /* seconds since 1970 of the local (UTC+8) time */ \
  F(U8, value1, 0)                                                        \
  F(TEXT, text1, 32)                                                      \
  F(TEXT, text2, 32)
COMM_RECORD(Comm_PosOrReport, COMM_POSORREPORT_FIELDS)

#define COMM_CHANGEPWD_FIELDS(F) \
  F(TEXT, userName, 12)          \
  F(TEXT, password, 32)          \
  F(TEXT, newPassword, 32)
COMM_RECORD(Comm_ChangePWD, COMM_CHANGEPWD_FIELDS)

#define COMM_CHANGEPWDACK_FIELDS(F) \
  F(TEXT, userName, 12)             \
  F(U32, result, 43)
COMM_RECORD(Comm_ChangePWDAck, COMM_CHANGEPWDACK_FIELDS)

// The server's acknowledgement of an uploaded record; the key fields rebuild
// the record's data id.
#define COMM_MSGCONFIRM_FIELDS(F)                                   \
  F(U16, ackType, 0) /* the type of the acknowledged upload */      \
  F(U16, value1, 0)                                                 \
  F(U16, result, 0) /* 30 or 32: stored by the server */            \
  F(TEXT, layerName, 128)                                           \
  F(TEXT, text1, 128)                                               \
  F(U32, keyNumber1, 0) /* for a meter reading, the reading's id */ \
  F(U16, keyNumber2, 0)                                             \
  F(U32, keyNumber3, 0) /* collected data only */
COMM_RECORD(Comm_MsgConfirm, COMM_MSGCONFIRM_FIELDS)

#define COMM_CONFIG_FIELDS(F) \
  F(U32, value1, 0)           \
  F(U32, reportInterval, 0) /* seconds between position reports; 0 keeps */
COMM_RECORD(Comm_Config, COMM_CONFIG_FIELDS)

#define COMM_ONE_VALUE_FIELDS(F) F(U32, value1, 0)
COMM_RECORD(Comm_PgLayers_Request, COMM_ONE_VALUE_FIELDS)
COMM_RECORD(Comm_GetInit, COMM_ONE_VALUE_FIELDS)

#define COMM_PGLAYER_FIELDS(F) \
  F(TEXT, text1, 64)           \
  F(I32, value1, -1)           \
  F(I32, value2, 0)            \
  F(I32, value3, 1)            \
  F(I32, value4, 0)            \
  F(I32, value5, 1)
COMM_RECORD(Comm_PgLayer, COMM_PGLAYER_FIELDS)

#define COMM_DATASENDINFO_REQUEST_FIELDS(F)           \
  F(U32, value1, 0)                                   \
  F(TEXT, projectName, 255) /* the current project */ \
  F(TEXT, text1, 255)
COMM_RECORD(Comm_DataSendInfo_Request, COMM_DATASENDINFO_REQUEST_FIELDS)

// The last four body bytes count in the checksum but are neither converted
// nor kept.
#define COMM_GETREPLAY_FIELDS(F) \
  F(U32, value1, 0)              \
  F(U32, value2, 0)              \
  F(U32, value3, 0)              \
  F(SKIP, trailer, 4)
COMM_RECORD(Comm_GetReplay, COMM_GETREPLAY_FIELDS)
COMM_RECORD(Comm_GetReport, COMM_GETREPLAY_FIELDS)

#define COMM_REGUSER_FIELDS(F) \
  F(TEXT, userName, 12)        \
  F(TEXT, password, 32)        \
  F(TEXT, text1, 32)           \
  F(U16, value1, 0)            \
  F(U16, value2, 0)            \
  F(U32, value3, 0)            \
  F(TEXT, text2, 64)           \
  F(TEXT, text3, 128)          \
  F(TEXT, text4, 16)           \
  F(TEXT, text5, 128)
COMM_RECORD(Comm_RegUser, COMM_REGUSER_FIELDS)

#define COMM_REGUSERACK_FIELDS(F) \
  F(TEXT, userName, 12)           \
  F(TEXT, text1, 64)              \
  F(U32, value1, 0)               \
  F(U32, value2, 0)               \
  F(U16, value3, 0)               \
  F(U16, value4, 0)               \
  F(U32, value5, 95)
COMM_RECORD(Comm_RegUserAck, COMM_REGUSERACK_FIELDS)

#define COMM_NEWPROJ_ACK_FIELDS(F) \
  F(TEXT, text1, 64)               \
  F(U32, value1, 0)
COMM_RECORD(Comm_NewProj_Ack, COMM_NEWPROJ_ACK_FIELDS)
COMM_RECORD(Comm_GetNewProj, COMM_NEWPROJ_ACK_FIELDS)
