#!/usr/bin/env python3
"""The monthly depreciation of asset cards, written plainly in Python.

The peer of the depreciation calculator in the benchmarks: the five methods
(straight line 195, workload 196, double-declining balance 197, sum of the
years' digits 198, fixed amount 199) and the common steps around them, as the
method descriptions give them, run over the cards the C++ benchmark makes.
Prints "cards=<n> seconds=<t>" for the calculation alone.
"""
import argparse
import time
from decimal import Decimal, ROUND_HALF_UP

VALUE_DIGITS = 2
RATE_DIGITS = 4
XZSY_EDITION = False  # the administrative-institution edition flag


def round_value(digits, value):
    """Fixed-point text with `digits` decimals, read back: a half is judged on
    the value's decimal expansion to 18 significant digits and rounded away
    from zero; text that does not read back gives 0."""
    if value != value or value in (float("inf"), float("-inf")):
        return 0.0
    text = "%.17e" % abs(value)  # 18 significant digits
    rounded = Decimal(text).quantize(Decimal(1).scaleb(-min(digits, 18)), rounding=ROUND_HALF_UP)
    result = float(rounded)
    if result == 0:
        return 0.0
    return -result if value < 0 else result


def rv(x):
    return round_value(VALUE_DIGITS, x)


def rr(x):
    return round_value(RATE_DIGITS, x)


class Refused(Exception):
    pass


def divide(a, b):
    if b == 0:
        raise ZeroDivisionError("Floating point division by zero")
    return a / b


def avg(card):
    if card["ExptMonth"] == 0:
        raise Refused("expected life is 0")
    card["DPRCTValue"] = rv((card["OrgnValue"] - card["DeValue"] - card["RMValue"]) / card["ExptMonth"])
    if card["OrgnValue"] == 0:
        raise Refused("historical cost is 0")
    card["DPRCTRate"] = rr(card["DPRCTValue"] / card["OrgnValue"])
    if XZSY_EDITION and not card["IsFuture"]:
        card["DPRCTTotal"] = round_value(2, card["UsedMonth"] * card["DPRCTValue"])
    card["DeNetValue"] = card["OrgnValue"] - card["DeValue"]
    return card["DPRCTValue"]


def load(card):
    card["DPRCTValue"] = 0.0
    if card["ExptLoad"] != 0:
        card["DPRCTRate"] = rr((card["OrgnValue"] - card["DeValue"] - card["RMValue"]) / card["ExptLoad"])
    else:
        card["DPRCTRate"] = 0.0
    card["DeNetValue"] = card["OrgnValue"] - card["DeValue"]
    return card["DPRCTValue"]


def dbblanc(card):
    remaining = card["ExptMonth"] - card["UsedMonth"]
    if remaining > 24:
        card["DPRCTRate"] = rr(2.0 / remaining)
        card["DPRCTValue"] = rv((card["OrgnValue"] - card["DeValue"] - card["DPRCTTotal"]) * card["DPRCTRate"])
    else:
        card["DPRCTValue"] = rv(divide(card["OrgnValue"] - card["DeValue"] - card["RMValue"] - card["DPRCTTotal"],
                                       remaining))
        card["DPRCTRate"] = rr(divide(card["DPRCTValue"], card["OrgnValue"]))
    card["DeNetValue"] = card["OrgnValue"] - card["DeValue"]
    return card["DPRCTValue"]


def ytotal(card):
    life = card["ExptMonth"]
    card["DPRCTRate"] = rr(divide(2 * (life - card["UsedMonth"]), life * (life + 12)))
    card["DPRCTValue"] = rv((card["OrgnValue"] - card["DeValue"] - card["RMValue"]) * card["DPRCTRate"])
    card["DeNetValue"] = card["OrgnValue"] - card["DeValue"]
    return card["DPRCTValue"]


def fix(card):
    card["DPRCTRate"] = rr(divide(card["DPRCTValue"], card["OrgnValue"]))
    card["DeNetValue"] = card["OrgnValue"] - card["DeValue"]
    return card["DPRCTValue"]


METHODS = {195: (avg, lambda future: future), 196: (load, lambda future: False),
           197: (dbblanc, lambda future: True), 198: (ytotal, lambda future: True), 199: (fix, lambda future: False)}


def calculate(card):
    """The common steps around the method of the card; answers the month's amount."""
    entry = METHODS.get(card["DPRCTWayID"])
    if entry is None:
        return 0.0
    method, uses_remaining_life = entry
    if not card["QTY"] >= 1:
        raise Refused("quantity below 1")
    if uses_remaining_life(card["IsFuture"]) and card["ExptMonth"] < card["UsedMonth"]:
        raise Refused("used months exceed the expected life")
    orgn = card["OrgnValue"]
    card["Price"] = rv(orgn / card["QTY"])
    card["RMValue"] = rv(orgn * card["RMValueRate"])
    card["CurrValue"] = rv(orgn - card["DPRCTTotal"])
    copy = dict(card)
    if copy["IsFuture"]:
        copy["OrgnValue"] = copy["OrgnValue"] - copy["DPRCTTotal"]
        copy["ExptMonth"] = copy["ExptMonth"] - copy["UsedMonth"]
        copy["UsedMonth"] = 0
    try:
        result = method(copy)
    except Exception:
        result = 0.0
    for column in ("DPRCTRate", "DPRCTValue", "DeNetValue"):
        card[column] = copy[column]
    if XZSY_EDITION and not card["IsFuture"]:
        card["DPRCTTotal"] = copy["DPRCTTotal"]
        card["CurrValue"] = rv(card["OrgnValue"] - card["DPRCTTotal"])
    return result


def make_cards(n):
    """The cards of the C++ benchmark: the five methods in turn, varied values."""
    cards = []
    for i in range(n):
        way = 195 + i % 5
        life = 60 + (i % 7) * 12
        cards.append({
            "DPRCTWayID": way, "QTY": float(1 + i % 3), "OrgnValue": 1000.0 + (i % 997) * 37.13,
            "DeValue": (i % 4) * 10.5, "RMValueRate": 0.03 + (i % 3) * 0.01, "ExptMonth": life,
            "UsedMonth": i % life, "DPRCTTotal": (i % life) * 5.25,
            "ExptLoad": 20000.0 + i % 100 if way == 196 else 0.0, "DPRCTValue": 88.8 if way == 199 else 0.0,
            "IsFuture": way == 195 and i % 25 == 0, "Price": 0.0, "RMValue": 0.0, "CurrValue": 0.0,
            "DPRCTRate": 0.0, "DeNetValue": 0.0,
        })
    return cards


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cards", type=int, default=100000)
    parser.add_argument("--rounds", type=int, default=1)
    args = parser.parse_args()
    cards = make_cards(args.cards)
    best = None
    total = 0.0
    for _ in range(args.rounds):
        start = time.process_time()
        for card in cards:
            total += calculate(card)
        spent = time.process_time() - start
        best = spent if best is None else min(best, spent)
    print("cards=%d seconds=%.6f total=%.2f" % (args.cards, best, total))


if __name__ == "__main__":
    main()
