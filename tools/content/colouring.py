"""The clips of the colouring pages: the two drawings (the nine-colour pizza
with 29 parts and the six-colour one with 24), each with its palette of
swatch buttons, its brush and the outlines drawn above its parts; the check
clip S_57; the reminder; the spoken colour names and the closing clip."""
import math

import figures
from figures import rect, text

PALETTE_115 = [("b_rojo", "#FF0000"), ("b_verde", "#00FF00"), ("b_amarillo", "#FFFF00"), ("b_azul", "#0000FF"),
               ("b_negro", "#000000"), ("b_claro", "#CC9900"), ("b_cafe", "#663300"), ("b_naranjo", "#FF9900"),
               ("b_morado", "#660066")]
PALETTE_111 = [("b_rojo", "#FF0000"), ("b_verde", "#00FF00"), ("b_amarillo", "#FFFF00"), ("b_azul", "#0000FF"),
               ("b_rosado", "#FF00FF"), ("b_naranjo", "#FF9900")]
PARTS_115 = ["obj%d" % k for k in range(29)]
PARTS_111 = ["obj0"] + ["obj%d" % k for k in range(16, 28)] + ["obj%d" % k for k in range(32, 43)]
SPOKEN = {"b_rojo": "red", "b_verde": "green", "b_amarillo": "yellow", "b_azul": "blue", "b_rosado": "pink",
          "b_naranjo": "orange"}
NAME_FRAMES = 20  # each spoken name's span in colores_audio

STYLES = {
    "part": {"fill": "#ffffff", "line": "#404040", "lineWidth": 1},
    "outline": {"fill": "none", "line": "#202020", "lineWidth": 3},
    "swatch": {"fill": "#ffffff", "line": "#000000", "lineWidth": 2},
    "brush": {"fill": "#8d5524", "line": "#3e2723", "lineWidth": 2, "color": "#3e2723", "size": 12},
    "check": figures.button_style(),
    "reminder": {"fill": "#fff2cc", "line": "#bf9000", "lineWidth": 3, "color": "#7f6000", "size": 18, "bold": True},
    "closing": {"fill": "#dae8fc", "line": "#1f4e79", "lineWidth": 2, "color": "#1f4e79", "size": 16},
}


def part_shapes(count):
    """count distinct shapes on a pizza: the base, then three rings of toppings
    (the inner ones fewer), each topping of one of four kinds and its own size,
    none covering another."""
    shapes = [("ellipse", [0, 0, 400, 400])]
    toppings = count - 1
    inner = round(toppings * 0.25)
    middle = round(toppings * 0.35)
    rings = [(75, inner), (125, middle), (175, toppings - inner - middle)]
    kinds = ["ellipse", "rect", "path", "ellipse"]
    k = 0
    for radius, n in rings:
        for j in range(n):
            k += 1
            angle = 2 * math.pi * j / n + radius / 100.0
            size = 30 + (k * 4) % 13
            kind = kinds[k % 4]
            h = size if kind != "rect" else round(size * 0.6, 1)
            cx = 200 + radius * math.cos(angle)
            cy = 200 + radius * math.sin(angle)
            shapes.append((kind, [round(cx - size / 2, 1), round(cy - h / 2, 1), size, h]))
    return shapes


def shape_op(kind, box, style):
    x, y, w, h = box
    if kind == "ellipse":
        return {"ellipse": [0, 0, w, h], "style": style}
    if kind == "rect":
        return rect(0, 0, w, round(h, 1), style)
    return {"path": "M%g 0 L%g %g L0 %g Z" % (w / 2, w, h, h), "style": style}


def drawing(cls, palette, parts, names=None):
    """The drawing class with its own part, swatch and brush symbols."""
    symbols = {}
    shapes = part_shapes(len(parts))
    placements = []
    outline_ops = []
    for depth, (name, (kind, box)) in enumerate(zip(parts, shapes)):
        sym = "%s_%s" % (cls, name)
        symbols[sym] = {"draw": [shape_op(kind, box, "part")]}
        placements.append({"symbol": sym, "name": name, "depth": 10 + depth, "x": 160 + box[0], "y": box[1]})
        o = shape_op(kind, box, "outline")
        # The outlines lie above the parts in the drawing's own coordinates.
        if "ellipse" in o:
            o["ellipse"] = [160 + box[0], box[1], box[2], box[3]]
        elif "rect" in o:
            o["rect"] = [160 + box[0], box[1], box[2], round(box[3], 1)]
        else:
            w, h = box[2], box[3]
            x, y = 160 + box[0], box[1]
            o["path"] = "M%g %g L%g %g L%g %g Z" % (x + w / 2, y, x + w, y + h, x, y + h)
        outline_ops.append(o)
    symbols["%s_contornos" % cls] = {"draw": outline_ops}
    placements.append({"symbol": "%s_contornos" % cls, "name": "contornos", "depth": 200, "x": 0, "y": 0})
    for k, (button, _) in enumerate(palette):
        placements.append({"symbol": "swatch", "name": button, "depth": 300 + k, "x": 0, "y": 10 + k * 52})
    labels = {button: k + 2 for k, (button, _) in enumerate(palette)}
    brush = {"behaviour": "kit.rest", "frames": len(palette) + 1, "labels": labels,
             "drawings": [{"from": 1, "to": 1, "ops": [rect(0, 0, 30, 90, "brush"), text("?", [0, 100, 30, 16], "brush", debug=True)]}]}
    for button, colour in palette:
        f = labels[button]
        brush["drawings"].append({"from": f, "to": f, "ops": [rect(0, 0, 30, 90, "brush"),
                                                               {"ellipse": [-5, -30, 40, 40], "style": "brush", "fill": colour}]})
    symbols["%s_pincel" % cls] = brush
    placements.append({"symbol": "%s_pincel" % cls, "name": "pincel", "depth": 320, "x": 600, "y": 40})
    params = {"palette": [list(p) for p in palette], "parts": parts, "brush": "pincel"}
    if names:
        params["names"] = names
    symbols[cls] = {"class": cls, "behaviour": "colouring.drawing", "params": params, "frames": 1,
                    "placements": placements}
    return symbols


def colouring_clips():
    s = {"swatch": {"kind": "button",
                    "up": [rect(0, 0, 44, 44, "swatch")], "over": [rect(-3, -3, 50, 50, "swatch")],
                    "down": [rect(2, 2, 40, 40, "swatch")]}}
    s.update(drawing("pizza_mc_115", PALETTE_115, PARTS_115))
    s.update(drawing("pizza_mc_111", PALETTE_111, PARTS_111, names="colores_audio"))
    s["S_57"] = {"class": "S_57", "behaviour": "colouring.check", "frames": 1,
                 "draw": [rect(0, 0, 120, 44, "check"), text("¡Listo!", [0, 0, 120, 44], "check")]}
    s["mensaje"] = {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": 36,
                    "drawings": [{"from": 2, "to": 36, "ops": [rect(0, 0, 300, 60, "reminder"),
                                                               text("Primero pinta una parte", [0, 18, 300, 24], "reminder")]}]}
    sounds = {}
    labels, rests, spans = {}, [1], []
    for k, (button, _) in enumerate(PALETTE_111):
        start = 2 + k * NAME_FRAMES
        labels[button] = start
        rests.append(start + NAME_FRAMES - 1)
        sid = "color_" + button[2:]
        spans.append({"frame": start, "id": sid, "stream": True, "to": start + NAME_FRAMES - 1})
        sounds[sid] = {"ms": 750, "says": SPOKEN[button]}
    s["colores_audio"] = {"behaviour": "kit.rest", "params": {"frames": rests}, "frames": rests[-1], "labels": labels,
                          "sounds": spans,
                          "drawings": [{"from": 2, "to": rests[-1], "ops": [{"ellipse": [0, 0, 60, 60], "style": "closing"},
                                                                            text("${label}", [-20, 64, 100, 18], "closing", debug=True)]}]}
    s["loc145"] = {"behaviour": "kit.rest", "params": {"frames": [1]}, "frames": 48,
                   "drawings": [{"from": 2, "to": 48, "ops": [rect(0, 0, 260, 60, "closing"),
                                                              text("Well done!", [0, 18, 260, 24], "closing")]}]}
    return {
        "_note": "The colouring pages' clips: the drawings pizza_mc_115 (nine colours, parts obj0-obj28) and pizza_mc_111 "
                 "(six colours, parts obj0, obj16-obj27, obj32-obj42, spoken names in colores_audio), each with swatches, "
                 "brush pincel and outlines above the parts; the check clip S_57, the reminder, the spoken names and loc145.",
        "styles": STYLES,
        "sounds": sounds,
        "symbols": s,
    }


# The kind's declaration (kinds.py).
KINDS = ("colouring",)
SHARED = {"content/shared/colouring_clips.json": colouring_clips}
