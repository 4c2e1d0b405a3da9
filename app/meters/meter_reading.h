#pragma once
// The arithmetic of a meter reading, in the precisions the fee is defined
// in: the fee the reader shows the customer must be the one on the bill,
// to the cent.

#include "comm_meter_records.h"

// Adds 0.5 and drops the fraction.
double MeterRound(double value);

// The water fee of usage u: the share ratio2 of it at price2 + price3 and
// the share ratio1 at price1, each share rounded to whole units. The
// products are formed in double precision, their sum in single.
float MeterFee(const Comm_Meter& meter, float usage);

// The reading the average usage of the three months before would give.
float MeterAverageReading(const Comm_Meter& meter);

// The year and month `back` months before year/month.
struct MeterMonth {
  int year;
  int month;  // 1-12
};
MeterMonth MeterMonthBefore(int year, int month, int back);
