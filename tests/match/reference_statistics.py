#!/usr/bin/env python3
"""The reference figures of StatisticsTest.cpp, computed from the published formulas with the
standard library only, independently of the program's code:

- Elo and its 95 % interval: cutechess-cli's (the mean score of single games and its standard
  deviation, each end of the interval turned into Elo), with the exact normal quantile.
- LOS: cutechess-cli's, 0.5 + 0.5 erf((W - L) / sqrt(2 (W + L))).
- LLR: fishtest's generalised log-likelihood ratio with logistic Elo bounds ("LLR_logistic":
  counts of 0 replaced by 0.001, the maximum likelihood distribution with a given expected score
  from the secular equation, solved here with the decimal module to 40 digits by bisection).

Run it to print the table rows: python3 reference_statistics.py
"""
import math
from decimal import Decimal, getcontext
from statistics import NormalDist

getcontext().prec = 40


def elo(score):
    if score <= 0:
        return -math.inf
    if score >= 1:
        return math.inf
    return -400 * math.log10(1 / score - 1)


def elo_interval(wins, draws, losses):
    n = wins + draws + losses
    mu = (wins + draws / 2) / n
    var = (wins * (1 - mu) ** 2 + draws * (0.5 - mu) ** 2 + losses * mu**2) / n
    sd = math.sqrt(var / n)
    z = NormalDist().inv_cdf(0.975)
    return elo(mu), elo(mu - z * sd), elo(mu + z * sd)


def los(wins, losses):
    return 0.5 + 0.5 * math.erf((wins - losses) / math.sqrt(2 * (wins + losses)))


def likeliest(pdf, s):
    """pdf: [(score, share)]; the shares p / (1 + x (a - s)) with sum p (a - s) / (1 + x (a - s)) = 0."""
    a = [score - s for score, _ in pdf]
    p = [share for _, share in pdf]
    lo = -1 / max(a) + Decimal("1e-30")
    hi = -1 / min(a) - Decimal("1e-30")
    for _ in range(400):
        mid = (lo + hi) / 2
        f = sum(pi * ai / (1 + mid * ai) for pi, ai in zip(p, a))
        if f > 0:
            lo = mid
        else:
            hi = mid
    x = (lo + hi) / 2
    return [pi / (1 + x * ai) for pi, ai in zip(p, a)]


def llr_logistic(elo0, elo1, counts):
    counts = [Decimal(c) if c > 0 else Decimal("0.001") for c in counts]
    n = sum(counts)
    k = len(counts) - 1
    pdf = [(Decimal(i) / k, c / n) for i, c in enumerate(counts)]
    s0, s1 = [Decimal(1) / (1 + Decimal(10) ** (Decimal(-e) / 400)) for e in (elo0, elo1)]
    p0, p1 = likeliest(pdf, s0), likeliest(pdf, s1)
    return float(n * sum(share * ((b.ln()) - (a.ln())) for (_, share), a, b in zip(pdf, p0, p1)))


if __name__ == "__main__":
    for w, d, l in [(1263, 1541, 1196), (490, 232, 67), (262, 387, 292), (149, 238, 116)]:
        e, lo, hi = elo_interval(w, d, l)
        print(f"{{{w}, {d}, {l}}}: elo {e:.6f} interval [{lo:.6f}, {hi:.6f}] LOS {los(w, l):.8f}")
    for elo0, elo1, counts in [
        (0, 5, [10, 30, 45, 35, 12]),
        (-3, 1, [10789, 19328, 33806, 19402, 10543]),
        (0.2, 0.9, [39, 2226, 31451, 2412, 40]),
        (0, 10, [0, 3, 10, 20, 9]),
        (0, 50, [0, 5, 20, 40, 35]),
        (0, 50, [35, 40, 20, 5, 0]),
        (0, 5, [292, 387, 262]),
        (-1.75, 0.25, [65804, 56553, 65388]),
    ]:
        print(f"{elo0}, {elo1}, {counts}: LLR {llr_logistic(elo0, elo1, counts):.8f}")
