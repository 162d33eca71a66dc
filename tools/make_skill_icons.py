#!/usr/bin/env python3
"""Draws the icons of the steered troop's skill buttons: one round badge per skill class, in the
style of the magic book icons (whose signs and drawing it reuses). Standard library only.

  make_skill_icons.py [OUT_DIR]   writes <SkillClass>.png for every skill class
                                  (default: resources/Icons/skills)
"""
import math
import os
import sys

from make_book_icons import arrows, bolt, disc, heart, helmet, plus, poly, render, seg, shield, write_png


def claws(x, y):
    return any(seg(x, y, .3 + d, .22, .5 + d, .8, .04) for d in (-.1, .08, .26))


def roar(x, y):
    r = math.hypot(x - .3, y - .5)
    ang = abs(math.atan2(y - .5, x - .3))
    return disc(x, y, .3, .5, .1) or (x > .3 and ang < .7 and any(abs(r - k) < .035 for k in (.22, .34, .46)))


def fang(x, y):
    return poly(x, y, [(.3, .2), (.45, .2), (.38, .78)]) or poly(x, y, [(.55, .2), (.7, .2), (.62, .78)])


def horn(x, y):
    return poly(x, y, [(.22, .8), (.42, .8), (.78, .16), (.6, .5)])


def trident(x, y):
    return (seg(x, y, .5, .3, .5, .88, .04) or seg(x, y, .3, .35, .7, .35, .04)
            or seg(x, y, .3, .35, .3, .14, .035) or seg(x, y, .7, .35, .7, .14, .035)
            or poly(x, y, [(.42, .3), (.58, .3), (.5, .1)]))


def wave(x, y):
    return any(abs(y - (c + .07 * math.sin(x * 14))) < .04 for c in (.35, .52, .69)) and .15 < x < .85


def chain(x, y):
    def ring(cx, cy):
        r = math.hypot((x - cx) / 1.4, y - cy)
        return abs(r - .1) < .03
    return ring(.32, .62) or ring(.5, .5) or ring(.68, .38)


def totem(x, y):
    return (poly(x, y, [(.4, .2), (.6, .2), (.6, .86), (.4, .86)]) and not disc(x, y, .5, .36, .05)
            and not disc(x, y, .5, .56, .05)) or seg(x, y, .28, .3, .72, .3, .04)


def eye(x, y):
    lens = ((x - .5) / .32) ** 2 + ((y - .5) / .18) ** 2 <= 1
    return (lens and not disc(x, y, .5, .5, .12)) or disc(x, y, .5, .5, .06)


def fist(x, y):
    return poly(x, y, [(.3, .3), (.7, .3), (.72, .62), (.6, .78), (.36, .78), (.28, .6)]) and not any(
        abs(x - k) < .015 and y < .48 for k in (.4, .5, .6))


def figure(x, y):
    return disc(x, y, .5, .26, .1) or poly(x, y, [(.34, .4), (.66, .4), (.6, .66), (.4, .66)]) or \
        seg(x, y, .44, .66, .38, .86, .04) or seg(x, y, .56, .66, .62, .86, .04)


def whirl(x, y):
    r = math.hypot(x - .5, y - .5)
    a = math.atan2(y - .5, x - .5)
    return .08 < r < .36 and abs(((a + r * 9) % (math.pi * 2 / 3)) - .5) < .22


def flame(x, y):
    return poly(x, y, [(.5, .12), (.7, .45), (.66, .72), (.5, .84), (.34, .72), (.3, .45), (.42, .5)])


def cloud(x, y):
    return disc(x, y, .36, .5, .14) or disc(x, y, .52, .42, .17) or disc(x, y, .66, .52, .13) or \
        poly(x, y, [(.24, .52), (.78, .52), (.78, .64), (.24, .64)])


def double_arrow(x, y):
    return any(seg(x, y, .2, c, .72, c, .03) or poly(x, y, [(.7, c - .08), (.7, c + .08), (.84, c)]) for c in (.38, .62))


def crossed(x, y):
    return seg(x, y, .25, .25, .75, .75, .05) or seg(x, y, .75, .25, .25, .75, .05)


# Skill class -> badge colour and sign; a skill class missing here has no icon and the button
# shows the generic one the scene gives it.
SKILLS = {
    "BeatenToDeath": ((160, 50, 40), fist),
    "Bulwark": ((190, 150, 50), shield),
    "ChainsOfLight": ((210, 180, 60), chain),
    "ChimeraHornAttack": ((150, 80, 40), horn),
    "ChimeraSnakeBite": ((70, 130, 60), fang),
    "CripplingStrikes": ((140, 40, 60), crossed),
    "DoubleStrafe": ((200, 110, 40), double_arrow),
    "EnchantTotem": ((120, 70, 160), totem),
    "Encouragement": ((200, 80, 110), heart),
    "FeralImpulse": ((170, 90, 30), claws),
    "Fervor": ((210, 90, 30), flame),
    "GhoulClawnAttack": ((90, 110, 80), claws),
    "GolemComboHeavy": ((110, 100, 90), fist),
    "HarpyRoar": ((60, 140, 170), roar),
    "HealingSalve": ((60, 160, 80), plus),
    "HellArrowShower": ((170, 50, 30), arrows),
    "Hunting": ((80, 140, 60), arrows),
    "HydraRoar": ((40, 120, 110), roar),
    "Nimbus": ((90, 130, 200), cloud),
    "Powershot": ((190, 100, 40), bolt),
    "RagingRoar": ((190, 60, 40), roar),
    "RazorFocus": ((60, 90, 170), eye),
    "Rotate": ((150, 110, 60), whirl),
    "ShieldAttack": ((60, 90, 170), shield),
    "SolidDefense": ((110, 120, 140), helmet),
    "SummonClubman": ((140, 100, 50), figure),
    "SummonDemonWolf": ((120, 40, 50), claws),
    "Tidebringer": ((40, 120, 190), wave),
    "TridentCrush": ((40, 100, 170), trident),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "Icons", "skills")
    os.makedirs(out, exist_ok=True)
    for name, (colour, sign) in sorted(SKILLS.items()):
        write_png(os.path.join(out, name + ".png"), render(colour, sign))


if __name__ == "__main__":
    main()
