#pragma once
// The water-meter reading record and the list of them. The f32 fields are
// IEEE 754 singles whose bits travel big-endian; several of them sit
// unaligned on the wire.
// Fields named valueN and textN are carried unchanged; the terminal sends
// them as zeros.

#include "comm_record_layout.h"

#define COMM_METER_FIELDS(F)                                                    \
  F(U32, value1, 0)                                                             \
  F(TEXT, gid, 32)     /* meter number; with myear, mmonth the reading's key */ \
  F(TEXT, groupid, 16) /* meter group */                                        \
  F(TEXT, usr, 16)     /* customer name */                                      \
  F(TEXT, addr, 64)    /* customer address */                                   \
  F(U32, value2, 0)                                                             \
  F(U32, value3, 0)                                                             \
  F(TEXT, text1, 16)                                                            \
  F(TEXT, phone, 16) /* customer telephone number */                            \
  F(U8, value4, 0)                                                              \
  F(F32, ratio1, 0) /* share of the usage billed at price1 */                   \
  F(F32, ratio2, 0) /* share billed at price2 + price3 */                       \
  F(F32, ratio3, 0) /* stored and shown, not in the fee */                      \
  F(F32, price1, 0)                                                             \
  F(F32, price2, 0)                                                             \
  F(F32, price3, 0) /* added to price2 */                                       \
  F(U32, value5, 0)                                                             \
  F(TEXT, text2, 32)                                                            \
  F(TEXT, text3, 32)                                                            \
  F(U8, value6, 0)                                                              \
  F(TEXT, text4, 32)                                                            \
  F(F32, numthis, 0) /* reading of the month */                                 \
  F(F32, numpre, 0)  /* reading of the month before */                          \
  F(F32, amtthis, 0) /* usage of the month */                                   \
  F(F32, amtpre, 0)  /* usage of the month before */                            \
  F(F32, amtpre2, 0) /* usage two months before */                              \
  F(F32, amtpre3, 0) /* usage three months before */                            \
  F(U32, value7, 0)                                                             \
  F(U32, value8, 0)                                                             \
  F(U32, value9, 0)                                                             \
  F(TEXT, text5, 16)                                                            \
  F(U32, value10, 0)                                                            \
  F(U8, value11, 0)                                                             \
  F(I32, myear, 0)  /* year of the reading */                                   \
  F(I32, mmonth, 0) /* month of the reading, 1-12 */                            \
  F(I32, id, 0)     /* number of the reading in the terminal's store */         \
  F(U16, value12, 0)
COMM_RECORD(Comm_Meter, COMM_METER_FIELDS)

// The answer to a meter query: the meter records; the first one is shown.
#define COMM_METER_GROUP_FIELDS(F) F(U32, value1, 0)
COMM_LIST_RECORD(Comm_Meter_Group, COMM_METER_GROUP_FIELDS, Comm_Meter)
