# The fixture of the known-cell case: three land cells and one ocean cell.
bash "$REPO/tests/e2e/cases/ftest/known_cell/setup.sh"
