#!/usr/bin/env python3
"""Pages written into the log per save of a reservation and two lines, with
and without their three history entries, and with the History table's
indexes and count trigger narrowed: what a save's history costs in writing.

usage: history_pages.py TOUR.MDB VARIANT...  (base all partial nocount
partial+nocount noindex). Works on a copy (TOUR.MDB is only read), with
300,000 entries added first so that the indexes are of a real size.
"""
import os
import random
import shutil
import sqlite3
import sys
import tempfile
import time


def prepare(source, copy, variant):
    shutil.copy(source, copy)
    db = sqlite3.connect(copy, isolation_level=None)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("PRAGMA synchronous=FULL")
    db.execute("PRAGMA wal_autocheckpoint=0")
    rng = random.Random(7)
    rows = [("2030-01-%02dT10:00:00Z" % (1 + i % 28), 1, "Bench", None,
             "Res2" if i % 3 else "Res", rng.randint(1, 3000000),
             rng.randint(1, 1000000) if i % 3 else None, "edit",
             '[{"f":"r2Pax","n":"3","o":"2"}]') for i in range(300000)]
    db.execute("BEGIN")
    db.executemany("INSERT INTO History (hWhen, hEmployee, hWho, hVia, hTable, hKey, hParent, "
                   "hAction, hFields) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", rows)
    db.execute("COMMIT")
    if "partial" in variant:
        db.execute("DROP INDEX History_Parent")
        db.execute("CREATE INDEX History_Parent ON History (hParent) WHERE hParent IS NOT NULL")
    if "nocount" in variant:
        db.execute("DROP TRIGGER History_counted_insert")
    if variant == "noindex":
        for i in ("History_Parent", "History_Record", "History_When"):
            db.execute("DROP INDEX " + i)
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    return db


def main():
    source, variants = sys.argv[1], sys.argv[2:]
    lines = sqlite3.connect("file:%s?mode=ro" % source, uri=True).execute(
        "SELECT r2Link, min(r2ID), max(r2ID) FROM Res2 WHERE r2Link > (SELECT max(rID) - 10000 "
        "FROM Res) GROUP BY r2Link HAVING count(*) >= 2 LIMIT 2000").fetchall()
    insert = ("INSERT INTO History (hWhen, hEmployee, hWho, hVia, hTable, hKey, hParent, "
              "hAction, hFields) VALUES " + ", ".join(["(?, ?, ?, ?, ?, ?, ?, ?, ?)"] * 3))
    with tempfile.TemporaryDirectory() as tmp:
        for variant in variants:
            db = prepare(source, os.path.join(tmp, variant + ".mdb"), variant)
            n = 1000
            started = time.process_time()
            for i in range(n):
                res, first, second = lines[i % len(lines)]
                token = "bench %d" % i
                db.execute("BEGIN IMMEDIATE")
                db.execute("UPDATE Res SET rNotes = ? WHERE rID = ?", (token, res))
                for line in (first, second):
                    db.execute("UPDATE Res2 SET r2Descrip2 = ? WHERE r2ID = ?", (token, line))
                if variant != "base":
                    fields = '[{"f":"x","n":"%s","o":"y"}]' % token
                    when = "2031-01-01T10:00:00Z"
                    db.execute(insert, (when, 1, "Bench", None, "Res", res, None, "edit", fields,
                                        when, 1, "Bench", None, "Res2", first, res, "edit", fields,
                                        when, 1, "Bench", None, "Res2", second, res, "edit",
                                        fields))
                db.execute("COMMIT")
            cpu = (time.process_time() - started) / n * 1e6
            frames = db.execute("PRAGMA wal_checkpoint(PASSIVE)").fetchone()[1]
            print("%-16s pages a save %.2f, CPU %.0f us (Python's own included)"
                  % (variant, frames / n, cpu), flush=True)
            db.close()


if __name__ == "__main__":
    main()
