# Doxygen input filter: the headers' plain comments become documentation comments.
# Section rulers are for the reader of the source only.
\|^ *// ----|d
# In comments, backslashes (Windows paths), angle brackets and at signs are text, not commands or tags.
\|^ *//|{
  s|\\|\\\\|g
  s|<|\\<|g
  s|>|\\>|g
  s|@|\\@|g
}
# The first line says what the file holds.
1s|^// \(.*\)|/// @file\n/// \1|
# Whole-line comments document what follows.
s|^\( *\)// |\1/// |
s|^\( *\)//$|\1///|
# A comment after a member documents that member; only the comment is escaped.
\|[;,{] *// |{
  h
  s|^.*[;,{] *// ||
  s|\\|\\\\|g
  s|<|\\<|g
  s|>|\\>|g
  s|@|\\@|g
  x
  s|\([;,{]\) *// .*|\1 ///< |
  G
  s|\n||
}
