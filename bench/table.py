"""Prints one table from the benchmark programs' JSON reports: each operation, its median time at
each register size, its ratio to the bare counterpart, and its growth from the smallest register
to the largest."""
import json
import sys
from collections import OrderedDict

medians = OrderedDict()  # (operation, variant, size) -> (seconds, counters)
for path in sys.argv[1:]:
    with open(path) as f:
        report = json.load(f)
    for b in report["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        parts = b["run_name"].split("/")
        op, variant, size = parts[0], parts[1], int(parts[2])
        if len(parts) > 3 and not parts[3].startswith("manual"):
            op = "%s, %s letters" % (op, parts[3])
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        medians[(op, variant, size)] = (b["real_time"] * scale, b)

sizes = sorted({k[2] for k in medians})
# The operator's day in order; the repetitions ran interleaved, so the reports' order is random.
ORDER = ["Open at start-up", "Open at start-up, results read", "Unesi", "Discharge list",
         "Status write", "Pending check", "Search by number", "Summary book, charge half",
         "Summary book, discharge half", "Delivery book, layout, 22 letters",
         "Delivery book, layout and PDF, 22 letters", "Delivery book, layout, 1000 letters",
         "Delivery book, layout and PDF, 1000 letters", "Start-up to main window"]
ops = sorted(OrderedDict((k[0], None) for k in medians),
             key=lambda op: ORDER.index(op) if op in ORDER else len(ORDER))


def fmt(seconds):
    if seconds >= 1e-1:
        return "%.0f ms" % (seconds * 1e3)
    if seconds >= 1e-3:
        return "%.2f ms" % (seconds * 1e3)
    return "%.0f µs" % (seconds * 1e6)


head = ["operation"] + ["%s letters" % format(s, ",") for s in sizes] + \
       ["× bare at %s" % format(s, ",") for s in sizes] + ["largest ÷ smallest"]
rows = []
for op in ops:
    for variant in ("program", "bare", "bare with a field"):
        times = [medians.get((op, variant, s)) for s in sizes]
        if not any(times):
            continue
        alone = not any(medians.get((op, "program", s)) for s in sizes)
        row = [op if variant == "program" else
               (op + " (%s)" % variant if alone else "  (%s)" % variant)]
        row += [fmt(t[0]) if t else "" for t in times]
        for s, t in zip(sizes, times):
            bare = medians.get((op, "bare", s))
            row.append("%.2f" % (t[0] / bare[0]) if variant != "bare" and t and bare else "")
        present = [t for t in times if t]
        row.append("%.2f" % (present[-1][0] / present[0][0]) if len(present) > 1 else "")
        rows.append(row)
        # The start-up's fair reference: the bare window with one text field, the floor of any
        # window that shows text.
        fields = [medians.get((op, "bare with a field", s)) for s in sizes]
        if variant == "program" and any(fields):
            rows.append(["  × bare with a field"] + [""] * len(sizes) +
                        ["%.2f" % (t[0] / f[0]) if t and f else "" for t, f in zip(times, fields)] +
                        [""])
        rss = [t[1].get("rss_MB") if t else None for t in times]
        if any(r is not None for r in rss):
            rows.append(["  memory at main window" if variant == "program" else
                         "  (%s) memory" % variant] +
                        ["%.1f MB" % r if r is not None else "" for r in rss] +
                        [""] * len(sizes) +
                        ["%+.1f MB" % (rss[-1] - rss[0]) if rss[0] is not None else ""])

widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
line = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
print(line(head))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print(line(r))
