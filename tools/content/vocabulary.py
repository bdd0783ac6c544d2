"""The unit's vocabulary (content/shared/vocabulary.json, written by hand), read once."""
import json
import os

VOCABULARY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "shared",
                          "vocabulary.json")
_vocabulary = None


def words():
    """The unit's words by id (the file is written by hand)."""
    global _vocabulary
    if _vocabulary is None:
        with open(VOCABULARY, encoding="utf-8") as f:
            _vocabulary = json.load(f)["words"]
    return _vocabulary


def word_sound(word, first, last, fps=24):
    """A clip's sound that says a word of the vocabulary as the child reads it,
    heard within the clip's frames first to last."""
    return {"ms": round((last - first + 1) * 1000 / fps), "says": words()[word]["en"]}
