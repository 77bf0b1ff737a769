#!/usr/bin/python3
"""Reads the running window through AT-SPI, as a screen reader does, while a
drill runs: names and roles of the controls a pupil uses, the problem row as
text, the feedback as it appears. Drives the drill through the same
interface (press actions). Exits 1 with what is missing."""
import re
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(ok, what):
    print(("ok      " if ok else "MISSING ") + what)
    if not ok:
        failures.append(what)


def find_app(name, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit(f"no application {name!r} on the accessibility bus")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def shown(app):
    """(name, role) of everything on show."""
    return [(n.name, n.getRoleName()) for n in walk(app) if showing(n)]


def find(app, name, role):
    for node in walk(app):
        if node.name == name and node.getRoleName() == role and showing(node):
            return node
    return None


def press(app, name):
    key = find(app, name, "push button")
    if key is None:
        sys.exit(f"no button {name!r} to press")
    key.queryAction().doAction(0)


heard = []


def listen(event):
    if event.source is not None and event.source.name:
        heard.append((event.type, event.source.name))


def wait_for(what, timeout=5):
    """Runs the event loop until what() holds."""
    context = GLib.MainContext.default()
    end = time.time() + timeout
    while time.time() < end:
        while context.iteration(False):
            pass
        if what():
            return True
        time.sleep(0.05)
    return False


app = find_app(sys.argv[1] if len(sys.argv) > 1 else "drimo")
pyatspi.Registry.registerEventListener(listen, "object:state-changed:showing",
                                       "object:property-change:accessible-name")
window = app[0]
check("ドリモ" in window.name, f"window named ドリモ ({window.name!r}, {window.getRoleName()})")

start = shown(app)
hint = "キーボードの数字キーからも入力できます。消すときはＣのキーです。"
for name, role in [("わりきれるわり算", "push button"), ("あまりのあるわり算", "push button"),
                   ("むずかしい問題だけ", "push button"), ("問題数", "panel"),
                   ("１０題", "radio button"), ("１００題", "radio button"),
                   ("消す", "push button"), (hint, "label")] + \
                  [(str(d), "push button") for d in range(10)]:
    check((name, role) in start, f"{role} {name!r}")

ten = find(app, "１０題", "radio button")
ten.queryAction().doAction(0)
check(wait_for(lambda: ten.getState().contains(pyatspi.STATE_CHECKED)), "'１０題' chosen")
press(app, "わりきれるわり算")
row = re.compile(r"^(\d+) ÷ (\d) ＝$")
problem = []


def problem_shown():
    problem[:] = [n for n, role in shown(app) if role == "label" and row.match(n)]
    return bool(problem)


check(wait_for(problem_shown), f"problem row as text {problem}")
if problem:
    dividend, divisor = map(int, row.match(problem[0]).groups())
    quotient = dividend // divisor
    wrong = (quotient + 1) % 10
    press(app, str(wrong))
    check(wait_for(lambda: ("ちがうよ", "label") in shown(app)), "feedback 'ちがうよ' on show")
    check(("答え " + str(wrong), "label") in shown(app), f"answer cell reads '答え {wrong}'")
    press(app, "消す")
    check(not any(name.split(" ")[0] == "あまり" for name, _ in shown(app)),
          "no remainder cell in an even drill")
    press(app, str(quotient))
    check(wait_for(lambda: ("ＯＫ!", "label") in shown(app)), "feedback 'ＯＫ!' on show")
    line = f"まちがえた {dividend}÷{divisor}={quotient}"
    check(wait_for(lambda: (line, "label") in shown(app)), f"log line {line!r}")
    check(wait_for(lambda: any(name == "ちがうよ" for _, name in heard)
                   and any(name == "ＯＫ!" for _, name in heard)),
          "both feedback texts announced by events")
    check(("問題の番号", "text") in shown(app), "problem number box named")

    # The other nine, each answered right once it is on show.
    for number in range(2, 11):
        if not wait_for(lambda: find(app, "問題の番号", "text").queryText().getText(0, -1)
                        == str(number) and problem_shown()):
            break
        dividend, divisor = map(int, row.match(problem[0]).groups())
        press(app, str(dividend // divisor))
    results = ["１回で正解した数", "まちがった回数", "１発正解の割合", "かかった時間（分）",
               "かかった時間（秒）"]
    check(wait_for(lambda: all((name, "text") in shown(app) for name in results), 15),
          "results and time on show")
    for name in results:
        box = find(app, name, "text")
        if box is not None:
            print(f"        {name}: {box.queryText().getText(0, -1)}")
    check(find(app, "１回で正解した数", "text") is not None
          and find(app, "１回で正解した数", "text").queryText().getText(0, -1) == "9",
          "nine right at the first try")
    labels = [name for name, role in shown(app) if role == "label"]
    check(any(name.startswith("１回で正解した数") for name in labels), "results labelled")

print("heard:", sorted(set(heard))[:12])
sys.exit(1 if failures else 0)
