"""A question's words: the line that asks it is written from the word its right
option shows, so the picture and what is said cannot drift apart.

A line, a question clip or a caption names its question's word by `ask`: a
vocabulary id, or "=key" for the descriptor's own `words` table (the table its
options' pictures come from). The page's phrasing is the descriptor's `ask`
("Touch the {} one."), or a line's own `as`; "{}" stands for the word as a
sentence names it.
"""
import vocabulary
from descriptor import join

PHRASE = "Touch the {}."
# A word whose English is a sentence ("It is a dog.") is named by its noun.
LEADS = ("it is a ", "it is an ", "these are ", "a ")


def name(word):
    """How a sentence names a vocabulary word: its English, plain, without a lead."""
    text = vocabulary.words()[word]["en"].rstrip(".!?").strip()
    plain = text.lower()
    for lead in LEADS:
        if plain.startswith(lead):
            text = text[len(lead):]
            break
    # Proper names keep their capital; every other word reads in lower case.
    return text if vocabulary.words()[word].get("group") == "names" else text.lower()


def word_of(r, d, word, field):
    """A vocabulary word, or "=key" for the descriptor's own words table."""
    if word.startswith("="):
        words = r.obj(d, "words", "", required=False) or {}
        if word[1:] not in words:
            r.fail(field, "names no entry of the descriptor's words")
        word = words[word[1:]]
    if word not in vocabulary.words():
        r.fail(field, "is no word of the vocabulary")
    return word


def phrase(r, d, entry, field):
    """The phrasing of a question: the entry's own `as`, the page's `ask`, or the default."""
    text = r.str(entry, "as", field, required=False)
    if text is None:
        text = r.str(d, "ask", "", required=False, default=PHRASE)
        field = "ask"
    else:
        field = join(field, "as")
    if text.count("{}") != 1:
        r.fail(field, "must hold one {} where the word is said")
    return text


def said(word, phrasing=PHRASE):
    """A question asked for a vocabulary word in a phrasing ("Where is the {}?")."""
    text = phrasing.replace("{}", name(word))
    return text[:1].upper() + text[1:]


def line(r, d, entry, field):
    """The words that ask the question `entry` names (its `ask`)."""
    word = word_of(r, d, r.str(entry, "ask", field), join(field, "ask"))
    return said(word, phrase(r, d, entry, field))


def sounds(r, d, table, field):
    """A page's own sounds as a package writes them, each one that asks a
    question ({"ms": 1500, "ask": "=q1"}, optional "as") given its words."""
    out = {}
    for k, v in table.items():
        f = join(field, k)
        if isinstance(v, dict) and "ask" in v:
            r.keys(v, f, {"ms", "ask", "as"})
            v = {"ms": r.int(v, "ms", f, low=1), "says": line(r, d, v, f)}
        out[k] = v
    return out


def caption(text, width=420):
    """A question's caption: its words on a card, as the child reads them."""
    return {"draw": [{"rect": [0, 0, width, 50], "style": "prop"},
                     {"text": text, "box": [0, 12, width, 26], "style": "prop"}]}


def sound(text, first, last, fps=24):
    """A clip's sound that asks the question within its frames first to last."""
    return {"ms": round((last - first + 1) * 1000 / fps), "says": text}
