"""Reading descriptors: every fault names the descriptor file and the field."""
import json


class DescriptorError(Exception):
    def __init__(self, file, field, reason):
        super().__init__("%s: %s: %s" % (file, field or "(file)", reason))


def join(field, key):
    return key if not field else "%s.%s" % (field, key)


def at(field, index):
    return "%s[%d]" % (field, index)


class Reader:
    """Typed access to one descriptor's fields."""

    def __init__(self, file):
        self.file = file

    def fail(self, field, reason):
        raise DescriptorError(self.file, field, reason)

    def load(self, full_path):
        try:
            with open(full_path, encoding="utf-8") as f:
                doc = json.load(f)
        except (OSError, ValueError) as e:
            self.fail("", "not readable as JSON: %s" % e)
        if not isinstance(doc, dict):
            self.fail("", "must be an object")
        return doc

    def keys(self, obj, field, allowed):
        for k in obj:
            if k not in allowed:
                self.fail(join(field, k), "unknown field (known: %s)" % ", ".join(sorted(allowed)))

    def _typed(self, parent, key, field, required, kind, what):
        if key not in parent:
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

    def int(self, parent, key, field, required=True, low=None, high=None, default=None):
        if key not in parent:
            if required:
                self.fail(join(field, key), "is missing")
            return default
        v = parent[key]
        if not isinstance(v, int) or isinstance(v, bool):
            self.fail(join(field, key), "must be a whole number")
        if low is not None and v < low:
            self.fail(join(field, key), "must be at least %d" % low)
        if high is not None and v > high:
            self.fail(join(field, key), "is past the timeline's last frame %d" % high)
        return v

    def str(self, parent, key, field, required=True, default=None, choices=None):
        if key not in parent:
            if required:
                self.fail(join(field, key), "is missing")
            return default
        v = parent[key]
        if not isinstance(v, str) or not v:
            self.fail(join(field, key), "must be a non-empty text")
        if choices is not None and v not in choices:
            self.fail(join(field, key), "must be one of %s" % ", ".join(choices))
        return v
