/*
 * Tells the two kinds of customer apart by fixed number values.
 */
#pragma once

enum class CharacterType { Male = 0, Female = 1 };
