"""How the scene scripts write one object into a scene file: its own fields on one line, each
child on a line of its own below it, so scene diffs stay readable."""

import json


def node(o, ind):
    pad = " " * ind
    head = {k: v for k, v in o.items() if k != "children"}
    txt = json.dumps(head, ensure_ascii=False)
    if "children" not in o:
        return pad + txt
    kids = ",\n".join(node(c, ind + 2) for c in o["children"])
    return pad + txt[:-1] + ', "children": [\n' + kids + "]}"
