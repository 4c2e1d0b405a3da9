# Random GGA, RMC, GSA, GSV, GST and ZDA sentences through our records (the
# JSON printer given as the first argument) and through pynmea2 as the peer:
# every field must agree. Local times are UTC plus the offset the records
# use, 28,800 s unless OMBRIX_UTC_OFFSET says otherwise; the run is repeated
# under other offsets. A second argument fixes the random seed.
import datetime
import json
import math
import os
import random
import subprocess
import sys

import pynmea2

SENTENCES_PER_KIND = 1000
OFFSETS = [None, "-19800"]


def with_checksum(body):
    checksum = 0
    for byte in body.encode("ascii"):
        checksum ^= byte
    return "$%s*%02X" % (body, checksum)


def hhmmss(rng):
    return "%02d%02d%02d.%02d" % (rng.randrange(24), rng.randrange(60), rng.randrange(60),
                                   rng.randrange(100))


def angle(rng, degree_digits, limit):
    return "%0*d%07.4f" % (degree_digits, rng.randrange(limit), rng.uniform(0, 59.9999))


def maybe(rng, text, empty_share=0.2):
    return "" if rng.random() < empty_share else text


def gga(rng):
    return ",".join([
        "GPGGA", hhmmss(rng), angle(rng, 2, 90), rng.choice("NS"), angle(rng, 3, 180),
        rng.choice("EW"), str(rng.randrange(9)), "%02d" % rng.randrange(25),
        "%.1f" % rng.uniform(0.5, 20), "%.1f" % rng.uniform(-100, 5000), "M",
        "%.1f" % rng.uniform(-50, 50), "M", maybe(rng, "%.1f" % rng.uniform(0, 30), 0.5),
        maybe(rng, "%04d" % rng.randrange(1024), 0.5)
    ])


def rmc(rng):
    date = datetime.date(2000, 1, 1) + datetime.timedelta(days=rng.randrange(36524))
    return ",".join([
        "GPRMC", hhmmss(rng), rng.choice("AV"), angle(rng, 2, 90), rng.choice("NS"),
        angle(rng, 3, 180), rng.choice("EW"), maybe(rng, "%.3f" % rng.uniform(0, 200)),
        maybe(rng, "%.1f" % rng.uniform(0, 359.9)), date.strftime("%d%m%y"), "", ""
    ])


def gsa(rng):
    prns = [maybe(rng, "%02d" % rng.randrange(1, 64), 0.4) for _ in range(12)]
    dops = ["%.1f" % rng.uniform(0.5, 30) for _ in range(3)]
    return ",".join(["GPGSA", rng.choice("AM"), str(rng.randrange(1, 4))] + prns + dops)


def gsv_group(rng):
    count = rng.randrange(17)
    messages = max(1, (count + 3) // 4)
    sentences = []
    for number in range(1, messages + 1):
        fields = ["GPGSV", str(messages), str(number), "%02d" % count]
        for _ in range(min(4, count - 4 * (number - 1))):
            fields += [maybe(rng, "%02d" % rng.randrange(1, 100), 0.1),
                       "%02d" % rng.randrange(91), "%03d" % rng.randrange(360),
                       maybe(rng, "%02d" % rng.randrange(60))]
        sentences.append(",".join(fields))
    return sentences


def gst(rng):
    values = ["%.3f" % rng.uniform(0, 99) for _ in range(7)]
    return ",".join(["GPGST", maybe(rng, hhmmss(rng))] + [maybe(rng, v) for v in values])


def zda(rng):
    date = datetime.date(2000, 1, 1) + datetime.timedelta(days=rng.randrange(36524))
    return ",".join(["GPZDA", hhmmss(rng), "%02d" % date.day, "%02d" % date.month,
                     "%04d" % date.year, "00", "00"])


def local_clock(time, offset):
    seconds = (time.hour * 3600 + time.minute * 60 + time.second + offset) % 86400
    return {"hour": seconds // 3600, "minute": seconds % 3600 // 60, "second": seconds % 60}


def number(text):
    return float(text) if text else 0.0


def integer(text):
    return int(text) if text else 0


class Expected:
    """What our records should hold after each sentence, from pynmea2."""

    def __init__(self, offset):
        self.offset = offset
        self.satellites = []
        self.statistics = {"utcTime": 0.0, "rms": 100.0, "semiMajor": 100.0, "semiMinor": 100.0,
                    "orientation": 100.0, "latitudeError": 100.0, "longitudeError": 100.0,
                    "altitudeError": 100.0}

    def of(self, message):
        return getattr(self, message.sentence_type.lower())(message)

    def gga(self, m):
        out = {"kind": "GGA", "ok": True, "latitude": m.latitude, "longitude": m.longitude,
               "quality": m.gps_qual, "satellites": integer(m.num_sats),
               "hdop": number(m.horizontal_dil), "altitude": m.altitude,
               "altitudeUnit": m.altitude_units, "separation": number(m.geo_sep),
               "separationUnit": m.geo_sep_units, "diffAge": number(m.age_gps_data),
               "stationId": integer(m.ref_station_id)}
        out.update(local_clock(m.timestamp, self.offset))
        return out

    def rmc(self, m):
        # pynmea2 reads years 69-99 as 19xx; the records take every year as 20xx.
        date = m.datestamp.replace(year=2000 + m.datestamp.year % 100)
        local = datetime.datetime.combine(date, m.timestamp) + datetime.timedelta(
            seconds=self.offset)
        return {"kind": "RMC", "ok": True, "year": local.year, "month": local.month,
                "day": local.day, "hour": local.hour, "minute": local.minute,
                "second": local.second, "speed": m.spd_over_grnd or 0.0,
                "course": m.true_course or 0.0}

    def gsa(self, m):
        prns = [int(getattr(m, "sv_id%02d" % i)) for i in range(1, 13)
                if getattr(m, "sv_id%02d" % i)]
        return {"kind": "GSA", "ok": True, "mode": m.mode, "fixType": int(m.mode_fix_type),
                "prns": prns, "pdop": float(m.pdop), "hdop": float(m.hdop),
                "vdop": float(m.vdop)}

    def gsv(self, m):
        if len(m.data) < 7:  # a message without satellites is refused, the list kept
            return {"kind": "GSV", "ok": False}
        if int(m.msg_num) == 1:
            self.satellites = []
        for i in range(1, 5):
            prn = getattr(m, "sv_prn_num_%d" % i)
            if prn:
                self.satellites += [int(prn), integer(getattr(m, "elevation_deg_%d" % i)),
                             integer(getattr(m, "azimuth_%d" % i)),
                             integer(getattr(m, "snr_%d" % i)), 0]
        return {"kind": "GSV", "ok": True, "total": int(m.num_messages),
                "number": int(m.msg_num), "inView": int(m.num_sv_in_view),
                "satellites": list(self.satellites)}

    def gst(self, m):
        if m.data[0]:
            self.statistics["utcTime"] = float(m.data[0])
        for name, value in [("rms", m.rms), ("semiMajor", m.std_dev_major),
                            ("semiMinor", m.std_dev_minor), ("orientation", m.orientation),
                            ("latitudeError", m.std_dev_latitude),
                            ("longitudeError", m.std_dev_longitude),
                            ("altitudeError", m.std_dev_altitude)]:
            if value is not None:
                self.statistics[name] = value
        return dict(self.statistics, kind="GST", ok=True)

    def zda(self, m):
        out = {"kind": "ZDA", "ok": True, "day": m.day, "month": m.month, "year": m.year}
        out.update(local_clock(m.timestamp, self.offset))
        return out


def same(ours, theirs):
    if isinstance(theirs, float) or isinstance(ours, float):
        return math.isclose(ours, theirs, rel_tol=1e-12, abs_tol=1e-12)
    return ours == theirs


def run(printer, sentences, messages, offset_setting):
    env = dict(os.environ)
    env.pop("OMBRIX_UTC_OFFSET", None)
    if offset_setting is not None:
        env["OMBRIX_UTC_OFFSET"] = offset_setting
    offset = 28800 if offset_setting is None else int(offset_setting)
    result = subprocess.run([printer], input="\n".join(sentences) + "\n", env=env,
                            capture_output=True, text=True, check=True)
    lines = result.stdout.splitlines()
    if len(lines) != len(sentences):
        return ["%d lines for %d sentences" % (len(lines), len(sentences))]
    expected = Expected(offset)
    failures = []
    for sentence, message, line in zip(sentences, messages, lines):
        ours = json.loads(line)
        theirs = expected.of(message)
        wrong = [key for key in theirs if key not in ours or not same(ours[key], theirs[key])]
        if wrong:
            failures.append("%s (offset %d): %s\n  ours   %s\n  theirs %s" %
                            (sentence, offset, wrong, ours, theirs))
    return failures


def main():
    printer = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 29
    rng = random.Random(seed)
    sentences = []
    for _ in range(SENTENCES_PER_KIND):
        sentences += [gga(rng), rmc(rng), gsa(rng), gst(rng), zda(rng)]
        sentences += gsv_group(rng)
    sentences = [with_checksum(body) for body in sentences]
    messages = [pynmea2.parse(sentence, check=True) for sentence in sentences]
    failures = []
    for offset in OFFSETS:
        failures += run(printer, sentences, messages, offset)
    print("%d sentences, %d offsets, seed %d: %d differences" %
          (len(sentences), len(OFFSETS), seed, len(failures)))
    for failure in failures[:20]:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
