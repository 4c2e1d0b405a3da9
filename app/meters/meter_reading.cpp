/*
 * Plain functions without state; the fee and the average both round through MeterRound.
 */
#include "meters/meter_reading.h"

#include <cmath>

double MeterRound(double value) { return std::trunc(value + 0.5); }

float MeterFee(const Comm_Meter& meter, float usage) {
  const float upperPrice = meter.price2 + meter.price3;
  const double upper = MeterRound(double(usage) * meter.ratio2) * upperPrice;
  const double lower = MeterRound(double(usage) * meter.ratio1) * meter.price1;
  return float(upper) + float(lower);
}

float MeterAverageReading(const Comm_Meter& meter) {
  const float third = 0.33333334f;
  return meter.numpre + float(MeterRound((meter.amtpre3 + meter.amtpre2 + meter.amtpre) * third));
}

MeterMonth MeterMonthBefore(int year, int month, int back) {
  // One month before January 2014: 24168 + 0 - 1 = 24167, giving year 2013 and remainder 11, month
  // 12.
  const int months = year * 12 + (month - 1) - back;
  return {months / 12, months % 12 + 1};
}
