#!/usr/bin/env python3
"""Seconds of full-screen ads per minute of play over a scripted first ten minutes.

A new player's first session, played headless through the console prompt with ads counting down as on
the desktop (`overlay autoplay on`): both first-launch screens, half a minute in the menu, three
fights won with the built-in bot (each through the cutscene or the next-level button and the
loading screen), a fourth lost, a pause of ten seconds, then the menu until ten minutes have
passed. Every full-screen ad is closed as soon as its close button lights, as an impatient player
would. Prints the seconds an ad covered the screen, and that per minute, for each pacing given.

  bench/ad_seconds.py [BRAWLER] [PACING ...]   (default: build/brawler, pacing 0 and 90)
"""
import os
import subprocess
import sys
import tempfile

CHUNK_FRAMES = 6  # a tenth of a second at the default 1/60 s
CHUNK_SECONDS = CHUNK_FRAMES / 60.0
SESSION_SECONDS = 600.0


class Session:
    def __init__(self, brawler, pacing, folder):
        self.game = subprocess.Popen(
            [brawler, "--headless", "--ad-pacing", str(pacing),
             "--store", os.path.join(folder, "save.db"), "--settings", os.path.join(folder, "settings.json")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.clock = 0.0
        self.covered = 0.0
        self.active = 0.0  # until the player goes home after the pause
        self.log = []

    def ask(self, line, may_fail=False):
        self.game.stdin.write(line + "\n")
        self.game.stdin.flush()
        answer = self.game.stdout.readline().strip()
        if answer.startswith("error:") and not may_fail:
            raise RuntimeError(f"{line}: {answer}")
        return answer

    def tick(self, seconds):
        """Plays `seconds` of real time, closing any full-screen ad the moment it can be closed."""
        end = self.clock + seconds
        while self.clock + 1e-9 < end:
            self.ask(f"step {CHUNK_FRAMES}")
            self.clock += CHUNK_SECONDS
            if self.ask("overlay") != "none":
                self.covered += CHUNK_SECONDS
                self.ask("overlay close", may_fail=True)  # until its close button lights

    def until(self, query, want, limit):
        """Plays until the query answers `want`, or `limit` seconds; no ad left on screen."""
        waited = 0.0
        while waited < limit and self.ask(query) != want:
            self.tick(0.5)
            waited += 0.5
        self.clear()

    def clear(self):
        while self.ask("overlay") != "none":
            self.tick(CHUNK_SECONDS)

    def fight(self, win):
        self.until("scene", "Gameplay", 30)
        self.tick(0.5)
        if win:
            self.ask("bot on")
            self.until("active Canvas/LevelCompleteScreen", "true", 120)
        else:
            self.tick(10)  # standing there, then felled
            self.ask("call Fighters/Fighter0 HealthScript.TakeDamage 1000")
            self.until("active Canvas/LevelFailedScreen", "true", 30)
        self.ask("bot off")
        self.log.append(f"{'won' if win else 'lost'} at {self.clock:.0f} s")
        self.tick(2)
        self.clear()

    def play(self):
        self.ask("overlay autoplay on")
        self.ask("launch")
        self.tick(1)
        self.ask("click Canvas/ConsentScreen/Accept")
        self.tick(1)
        self.ask("click Canvas/DialogPanel/OK")
        self.until("scene", "MainMenu", 10)
        self.tick(30)  # a look round the menu
        self.ask("click Canvas/MainMenuPanel/Sidebar/Play")
        self.tick(2)
        self.ask("click Canvas/PlayerSelectionPanel/Select")
        self.tick(2)
        self.ask("click Canvas/LevelSelectionPanel/Level0")
        self.tick(0.1)
        self.until("scene", "Intro", 5)
        self.tick(2)
        self.ask("click Canvas/Skip")
        self.tick(0.5)
        self.clear()
        for won in range(3):
            self.fight(win=True)
            self.ask("click Canvas/LevelCompleteScreen/NextLevel")
            self.tick(0.5)
            self.clear()
        self.fight(win=False)
        self.ask("click Canvas/LevelFailedScreen/Restart")
        self.tick(0.5)
        self.clear()
        self.until("scene", "Gameplay", 30)
        self.tick(5)
        self.ask("click Canvas/HUD/Pause")
        self.tick(10)
        self.clear()
        self.ask("click Canvas/PausePanel/Home")
        self.tick(0.5)
        self.clear()
        self.active = self.clock
        self.activeCovered = self.covered
        self.tick(max(0.0, SESSION_SECONDS - self.clock))
        self.game.stdin.close()
        self.game.wait(timeout=30)


def main():
    brawler = sys.argv[1] if len(sys.argv) > 1 else "build/brawler"
    pacings = sys.argv[2:] or ["0", "90"]
    for pacing in pacings:
        with tempfile.TemporaryDirectory() as folder:
            s = Session(brawler, pacing, folder)
            s.play()
            minutes = s.clock / 60.0
            print(f"ad pacing {pacing:>3}: {s.covered:5.1f} s of full-screen ads in {minutes:.1f} min of play, "
                  f"{s.covered / minutes:.1f} s per minute; in the {s.active:.0f} s before going home "
                  f"{s.activeCovered:.1f} s, {s.activeCovered / (s.active / 60.0):.1f} s per minute "
                  f"({', '.join(s.log)})")


if __name__ == "__main__":
    main()
