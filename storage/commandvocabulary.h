#pragma once

// The vocabulary of a mood's custom bus commands: command types, first
// parameters and the choices of the further parameters. Each table holds
// several lists told apart by `policy`; within a list `[index]` runs from 0
// in insertion order. A command stores an entry's value, never its row id,
// so refilling a table leaves stored commands valid.

void seedFunctionTypes();   // tbl_fnt_type, 51 rows
void seedFunctionParams();  // tbl_fnt_prm1, 48 rows
void seedComp2Items();      // tbl_comp2_item, 127 rows
void seedComp3Items();      // tbl_comp3_item, 124 rows
