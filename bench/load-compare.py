#!/usr/bin/env python3
"""gin-tool load against gin-server builds side by side, on this machine only.

Each run's check reads the store's tables straight as well (--check-store).

For every store (SQLite; PostgreSQL with one and with two instances) and client count, each
gin-server binary given is run in turn (interleaved, so that the machine's state is shared
fairly) under the same load, and one line per run is printed, then the ratio of each binary
to the first. PostgreSQL runs in a throwaway cluster in a temporary folder, reached over a Unix
socket only.

usage: bench/load-compare.py --tool build/gin-tool --server "NAME=PATH [ARGS]" [--server ...]
       [--stores sqlite,pg1,pg2] [--clients 50,200] [--seconds 5] [--mix round=1]
       [--repeat 1]
A server's ARGS are added to its command line (--sign-ups-per-address 100000: every simulated
player signs up from 127.0.0.1).
"""
import argparse
import glob
import json
import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile
import time


def free_port_server(binary, arguments, folder, name):
    """Starts gin-server on a free loopback port; returns (process, url)."""
    out = open(os.path.join(folder, name + ".out"), "w+")
    err = open(os.path.join(folder, name + ".err"), "w")
    process = subprocess.Popen(binary + ["--listen", "127.0.0.1:0"] + arguments,
                               stdout=out, stderr=err, cwd=folder)
    deadline = time.time() + 20
    while time.time() < deadline:
        out.seek(0)
        match = re.search(r"listening on (http://\S+)", out.read())
        if match:
            return process, match.group(1)
        if process.poll() is not None:
            break
        time.sleep(0.05)
    process.kill()
    err.close()
    raise RuntimeError(name + " did not start: " + open(err.name).read()[-1000:])


class Postgres:
    """A fresh cluster in `folder`, stopped by stop()."""

    def __init__(self, folder):
        bins = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"))
        if not bins:
            raise RuntimeError("PostgreSQL is not installed")
        self.bin = os.path.dirname(bins[-1])
        self.folder = folder
        self.run_as = []
        if os.geteuid() == 0:
            user = pwd.getpwnam("postgres")
            os.chown(folder, user.pw_uid, user.pw_gid)
            self.run_as = ["runuser", "-u", "postgres", "--"]
        data = os.path.join(folder, "data")
        self.data = data
        subprocess.run(self.run_as + [self.bin + "/initdb", "-D", data, "-A", "trust", "-U",
                       "gin", "-E", "UTF8", "--no-sync"], check=True, stdout=subprocess.DEVNULL)
        # A commit reaches the operating system before it is acknowledged but is not synced,
        # as gin-server's SQLite store does (synchronous=NORMAL): both survive a killed
        # process, neither a power cut, so the stores are compared on equal terms.
        options = ("-c listen_addresses='' -k %s -c max_connections=300 "
                   "-c synchronous_commit=off" % folder)
        subprocess.run(self.run_as + [self.bin + "/pg_ctl", "-D", data, "-l",
                       folder + "/server.log", "-w", "-o", options, "start"], check=True,
                       stdout=subprocess.DEVNULL)
        self.databases = 0

    def new_database(self):
        self.databases += 1
        name = "load%d" % self.databases
        subprocess.run([self.bin + "/createdb", "-h", self.folder, "-U", "gin", name],
                       check=True)
        return "host=%s dbname=%s user=gin" % (self.folder, name)

    def stop(self):
        subprocess.run(self.run_as + [self.bin + "/pg_ctl", "-D", self.data, "-m", "fast",
                       "-w", "stop"], stdout=subprocess.DEVNULL)


def one_run(args, binary, store, clients, folder, postgres, label):
    run_folder = tempfile.mkdtemp(dir=folder)
    processes, urls = [], []
    try:
        instances = 2 if store == "pg2" else 1
        if store == "sqlite":
            database = os.path.join(run_folder, "gin.sqlite")
            server_args = ["--db", database]
            store_address = "sqlite:" + database
        else:
            conninfo = postgres.new_database()
            server_args = ["--postgres", conninfo, "--outbox", os.path.join(run_folder, "outbox")]
            store_address = "postgres:" + conninfo
        for i in range(instances):
            process, url = free_port_server(binary, server_args, run_folder, "%s%d" % (label, i))
            processes.append(process)
            urls.append(url)
        command = [args.tool, "load", "--backend", ",".join(urls), "--clients", str(clients),
                   "--seconds", str(args.seconds), "--mix", args.mix,
                   "--check-store", store_address]
        result = subprocess.run(command, capture_output=True, text=True, timeout=600)
        lines = [json.loads(line) for line in result.stdout.splitlines() if line.startswith("{")]
        summary = next((l for l in lines if l.get("event") == "summary"), None)
        check = next((l for l in lines if l.get("event") == "check"), None)
        if summary is None:
            raise RuntimeError("no summary: " + result.stdout[-2000:] + result.stderr[-2000:])
        payin = summary["endpoints"].get("POST /v1/payment/payin", {})
        return {
            "requests_per_second": summary["requests_per_second"],
            "rounds_per_second": payin.get("per_second", 0),
            "p99_ms": summary["p99_ms"],
            "failures": sum(summary["failures"].values()),
            "refusals": sum(summary["refusals"].values()),
            "check": bool(check and check["ok"] and check.get("store_checked")),
        }
    finally:
        for process in processes:
            process.terminate()
        for process in processes:
            process.wait(timeout=30)
        shutil.rmtree(run_folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True)
    parser.add_argument("--server", action="append", required=True)
    parser.add_argument("--stores", default="sqlite,pg1,pg2")
    parser.add_argument("--clients", default="50,200")
    parser.add_argument("--seconds", default="5")
    parser.add_argument("--mix", default="round=1")
    parser.add_argument("--repeat", type=int, default=1)
    args = parser.parse_args()
    servers = [(label, command.split()) for label, command in
               (entry.split("=", 1) for entry in args.server)]
    folder = tempfile.mkdtemp(prefix="gin-load-compare-")
    postgres = None
    try:
        stores = args.stores.split(",")
        if any(store.startswith("pg") for store in stores):
            os.chmod(folder, 0o755)
            pg_folder = os.path.join(folder, "pg")
            os.mkdir(pg_folder)
            postgres = Postgres(pg_folder)
        print("| store | clients | server | requests/s | rounds/s | p99 ms | failures | "
              "refusals | check |")
        print("|---|---|---|---|---|---|---|---|---|")
        totals = {}
        for store in stores:
            for clients in [int(c) for c in args.clients.split(",")]:
                for _ in range(args.repeat):
                    for label, binary in servers:
                        r = one_run(args, binary, store, clients, folder, postgres, label)
                        totals.setdefault((store, clients, label), []).append(r)
                        print("| %s | %d | %s | %.0f | %.0f | %.2f | %d | %d | %s |" % (
                            store, clients, label, r["requests_per_second"],
                            r["rounds_per_second"], r["p99_ms"], r["failures"], r["refusals"],
                            "ok" if r["check"] else "FAILED"), flush=True)
        if len(servers) > 1:
            print()
            print("| store | clients | " + " | ".join(
                "%s/%s rounds" % (label, servers[0][0]) for label, _ in servers[1:]) + " |")
            print("|---|---|" + "---|" * (len(servers) - 1))
            for store in stores:
                for clients in [int(c) for c in args.clients.split(",")]:
                    def mean(label):
                        runs = totals[(store, clients, label)]
                        return sum(r["rounds_per_second"] or r["requests_per_second"]
                                   for r in runs) / len(runs)
                    base = mean(servers[0][0]) or 1
                    print("| %s | %d | " % (store, clients) + " | ".join(
                        "%.2f" % (mean(label) / base) for label, _ in servers[1:]) + " |")
    finally:
        if postgres:
            postgres.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
