"""Reading descriptors: every fault names the descriptor file and the field.

Every field the generator takes from a descriptor goes through a Reader: a
field that is missing, of another type or out of its range stops the run with
the file, the field's path and the reason, never with Python's own error."""
import json
import math


class DescriptorError(Exception):
    def __init__(self, file, field, reason):
        super().__init__("%s: %s: %s" % (file, field or "(file)", reason))


def join(field, key):
    return key if not field else "%s.%s" % (field, key)


def at(field, index):
    return "%s[%d]" % (field, index)


class _NonFinite:
    """A number no package can hold (NaN, Infinity, or past a double's range),
    kept as its text so that the field it stands in can be named."""

    def __init__(self, text):
        self.text = text


def _number(text):
    v = float(text)
    return v if math.isfinite(v) else _NonFinite(text)


def _first_non_finite(doc):
    """The field of the first non-finite number in document order, and its text."""
    stack = [("", doc)]
    while stack:
        field, node = stack.pop()
        if isinstance(node, _NonFinite):
            return field, node.text
        if isinstance(node, dict):
            stack.extend((join(field, k), v) for k, v in reversed(list(node.items())))
        elif isinstance(node, list):
            stack.extend((at(field, i), v) for i, v in reversed(list(enumerate(node))))
    return None


class Reader:
    """Typed access to one descriptor's fields."""

    def __init__(self, file):
        self.file = file

    def fail(self, field, reason):
        raise DescriptorError(self.file, field, reason)

    def load(self, full_path):
        try:
            with open(full_path, encoding="utf-8") as f:
                doc = json.load(f, parse_constant=_NonFinite, parse_float=_number)
        except (OSError, ValueError, RecursionError) as e:
            self.fail("", "not readable as JSON: %s" % e)
        found = _first_non_finite(doc)
        if found:
            self.fail(found[0], "must be a finite number, not %s" % found[1])
        if not isinstance(doc, dict):
            self.fail("", "must be an object")
        return doc

    # A value already taken from its parent (a list's item, a table's entry).

    def object(self, v, field):
        if not isinstance(v, dict):
            self.fail(field, "must be an object")
        return v

    def whole(self, v, field, low=None, high=None):
        if not isinstance(v, int) or isinstance(v, bool):
            self.fail(field, "must be a whole number")
        if low is not None and v < low:
            self.fail(field, "must be at least %d" % low)
        if high is not None and v > high:
            self.fail(field, "is past the timeline's last frame %d" % high)
        return v

    def text(self, v, field, choices=None):
        if not isinstance(v, str) or not v:
            self.fail(field, "must be a non-empty text")
        if choices is not None and v not in choices:
            self.fail(field, "must be one of %s" % ", ".join(choices))
        return v

    # A field by its key in an object.

    def keys(self, obj, field, allowed):
        for k in self.object(obj, field):
            if k not in allowed:
                self.fail(join(field, k), "unknown field (known: %s)" % ", ".join(sorted(allowed)))

    def _typed(self, parent, key, field, required, kind, what):
        if key not in self.object(parent, field):
            if required:
                self.fail(join(field, key), "is missing")
            return None
        if not isinstance(parent[key], kind):
            self.fail(join(field, key), "must be " + what)
        return parent[key]

    def obj(self, parent, key, field, required=True):
        return self._typed(parent, key, field, required, dict, "an object")

    def list(self, parent, key, field, required=True):
        return self._typed(parent, key, field, required, list, "a list")

    def flag(self, parent, key, field, default=False):
        v = self._typed(parent, key, field, False, bool, "true or false")
        return default if v is None else v

    def int(self, parent, key, field, required=True, low=None, high=None, default=None):
        if key not in self.object(parent, field):
            if required:
                self.fail(join(field, key), "is missing")
            return default
        return self.whole(parent[key], join(field, key), low, high)

    def str(self, parent, key, field, required=True, default=None, choices=None):
        if key not in self.object(parent, field):
            if required:
                self.fail(join(field, key), "is missing")
            return default
        return self.text(parent[key], join(field, key), choices)

    # A list's items, each with its own field path.

    def items(self, parent, key, field, required=True):
        """[(field of the item, item)] of a list field; [] when it is absent and not required."""
        v = self.list(parent, key, field, required)
        return [(at(join(field, key), i), x) for i, x in enumerate(v or [])]

    def objects(self, parent, key, field, required=True):
        return [(f, self.object(x, f)) for f, x in self.items(parent, key, field, required)]

    def texts(self, parent, key, field, required=True):
        return [self.text(x, f) for f, x in self.items(parent, key, field, required)]

    def wholes(self, parent, key, field, required=True, low=None, high=None):
        return [self.whole(x, f, low, high) for f, x in self.items(parent, key, field, required)]

    def entries(self, parent, key, field, required=True):
        """[(field of the entry, name, value)] of an object field; [] when it is absent and not required."""
        v = self.obj(parent, key, field, required)
        return [(join(join(field, key), k), k, x) for k, x in (v or {}).items()]
