"""How the scene scripts write one object into a scene file: its own fields on one line, each
child on a line of its own below it, so scene diffs stay readable."""

import json
import os
import re


def node(o, ind):
    pad = " " * ind
    head = {k: v for k, v in o.items() if k != "children"}
    txt = json.dumps(head, ensure_ascii=False)
    if "children" not in o:
        return pad + txt
    kids = ",\n".join(node(c, ind + 2) for c in o["children"])
    return pad + txt[:-1] + ', "children": [\n' + kids + "]}"


def put_top_text(lines, root, text, before="PanelController"):
    """Replaces the top-level object named `root` in a scene's lines by `text` (its lines, already
    written) where it stands, or adds it before `before` the first time. Every other line stays
    as it is, so the screen scripts can run again, in any order, on any merged scene."""
    at = next((i for i, l in enumerate(lines) if l.startswith(f'  {{"name": "{root}",')), None)
    if at is not None:
        end = next(i for i in range(at + 1, len(lines)) if lines[i].startswith('  {"name": '))
        del lines[at:end]
    else:
        at = next(i for i, l in enumerate(lines) if l.startswith(f'  {{"name": "{before}"'))
    lines[at:at] = (text + ",").split("\n")


def put_top_level(lines, root, obj, before="PanelController"):
    """put_top_text with the object written as node() writes it."""
    put_top_text(lines, root, node(obj, 2), before)


def write_scene_text(path, text):
    """Writes a scene's text, checked first to stay valid JSON: a broken scene is never written."""
    json.loads(text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def resources_dir(argv):
    """The resources folder a scene script writes into: its first argument, else the game's own."""
    return argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def write_menu_object(resources, root, obj, before="PanelController"):
    """put_top_level on RESOURCES/Scenes/Menu.scene, checked to stay valid JSON before it is written."""
    path = os.path.join(resources, "Scenes", "Menu.scene")
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    put_top_level(lines, root, obj, before)
    write_scene_text(path, "\n".join(lines))


def put_top_object(s, obj, before="PanelController"):
    """`s` with the top-level object of obj's name replaced by `obj` where it stands, or, when it
    has none yet, with `obj` added just before the top-level object `before`. Every other line
    stays as it is, so the screen scripts can run again, in any order, on any merged scene."""
    new = node(obj, 2)
    head = '  {"name": %s,' % json.dumps(obj["name"], ensure_ascii=False)
    if head in s:
        start = s.index(head)
        m = re.compile(r'\n  \{"name": ').search(s, start + 10)
        end = m.start() if m else s.rindex("\n]}")
        trailing = "," if s[start:end].rstrip().endswith(",") else ""
        return s[:start] + new + trailing + s[end:]
    at = s.index('  {"name": %s,' % json.dumps(before))
    return s[:at] + new + ",\n" + s[at:]


def set_component_field(s, component_type, field, value):
    """`s` with one field of the first component of that type set; its other fields stay as they are."""
    at = s.index('{"$type": %s' % json.dumps(component_type))
    comp, end = json.JSONDecoder().raw_decode(s, at)
    comp[field] = value
    return s[:at] + json.dumps(comp, ensure_ascii=False) + s[end:]
