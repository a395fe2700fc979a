#!/usr/bin/env python3
"""Writes the answer scripts and given files of the data-set cases from one table.

Each data set has one full transcript (every text of its block: raw data file
list, condenser help, menu, citations, notices, the ending line) and a few
focused cases for what tells the data sets apart: answer width, the file a
choice opens, its last year (the time span's "Valid years" line), which notice
a missing file gets, the choice the menu does not list, the exit.

A case that opens its file goes on through the region dialogue to the time
span and ends there, when the answers run out, with the end-of-file report:
that keeps it independent of the search stages after the time span.

Run it after changing the table, then make the goldens with UPDATE_GOLDEN=1
and read every new line against the texts the block should write.
"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))

RETURN = ""  # a pause prompt's answer
# The region dialogue up to the time span: its pause, north, south, east and
# west bounds (valid for -180..180 and 0..360 alike), and the confirmation.
REGION = [RETURN, "10.", "0.", "20.", "10.", "t"]

# name: (data-set number, answers after the two pauses of the block, given files)
CASES = {
    # TS3.1: "(i2)"; both citations pause; scPDSI choice 11 gets the scPDSI
    # notice; 12, 50, 99 and 123 (read as 12) are not offered; -3 is shown the
    # CRU TS citation before the menu comes back.
    "ts31_full": (2, ["7", RETURN, RETURN, "11", RETURN, RETURN, "12", "50", "99", "123",
                      "-3", RETURN, "0"], []),
    "ts31_pet_opens": (2, ["7", RETURN] + REGION, ["cru_ts_3_10.1901.2009.pet.dat.new"]),
    "ts31_letter_answer": (2, ["x1"], []),

    # TS3.0: "(i1)"; short citations without a pause; scPDSI is choice 7 and a
    # missing scPDSI.dat gets the plain missing-file notice; "10" reads 1.
    "ts30_full": (1, ["7", RETURN, "10", RETURN, "9", RETURN, "0"], []),
    "ts30_cloud_ends_2002": (1, ["8"] + REGION, ["cru_ts_3_00.1901.2006.cld.dat.new"]),
    "ts30_cloud_missing_then_pre_ends_2006": (
        1, ["8", RETURN, "1"] + REGION, ["cru_ts_3_00.1901.2006.pre.dat.new"]),
    "ts30_point_answer": (1, [".5"], []),
    "ts30_empty_answer_exits": (1, [RETURN], []),

    # TS3.2: choice 12 is not on the menu, shows no citation and gets the
    # scPDSI notice naming its own file; 13 is not offered.
    "ts32_full": (3, ["12", RETURN, "11", RETURN, RETURN, "13", "0"], []),
    "ts32_unlisted_12_opens": (3, ["123"] + REGION, ["world.scPDSI_2013.dat"]),

    # TS3.21: two scPDSI choices; choice 11 seeks the name spelt "Thornwaite",
    # so a file spelt as the menu prints it is not found.
    "ts321_full": (4, ["11", RETURN, RETURN, "12", RETURN, RETURN, "7", RETURN, RETURN,
                       "99", "0"], ["world.scPDSI_Thornthwaite_2012.dat"]),
    "ts321_penman_opens": (4, ["12", RETURN] + REGION, ["world.scPDSI_PenmanMonteith_2012.dat"]),

    # TS3.22: the grid variables end in 2013, its scPDSI files in 2012.
    "ts322_full": (5, ["11", RETURN, RETURN, "-1", RETURN, "13", RETURN], []),
    "ts322_penman_ends_2012": (5, ["12", RETURN] + REGION, ["world.scPDSI_PenmanMonteith_2012.dat"]),
    "ts322_thornwaite_missing_then_tmp_ends_2013": (
        5, ["11", RETURN, RETURN, "2", RETURN] + REGION, ["cru_ts3.22.1901.2013.tmp.dat.new"]),
}


def main():
    for name, (cru, answers, given) in CASES.items():
        case = os.path.join(HERE, name)
        os.makedirs(case, exist_ok=True)
        lines = [str(cru), RETURN, RETURN] + answers
        with open(os.path.join(case, "stdin"), "w") as f:
            f.write("".join(line + "\n" for line in lines))
        given_dir = os.path.join(case, "given")
        shutil.rmtree(given_dir, ignore_errors=True)
        if given:
            os.makedirs(given_dir)
            for file_name in given:
                open(os.path.join(given_dir, file_name), "w").close()


if __name__ == "__main__":
    main()
