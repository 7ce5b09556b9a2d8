#!/bin/bash
# A large run of the automatic player as a Slurm array job: every task of the
# array plays one shard of the levels and writes it as JSON lines; merge the
# shards when the array is done (docs/LEVELS.md):
#
#   job=$(sbatch --parsable scripts/autoplay.sbatch)
#   sbatch --dependency=afterok:$job --wrap 'zoppel-autoplay merge shard-*.json > report.txt'
#
# Settings from the environment (sbatch passes it on): AUTOPLAY (the program,
# default zoppel-autoplay on the PATH), LEVELS (default 1-200), PLAYS (default
# 10000), POLICY (default player), SEED (default 1), OUT (folder of the shard
# files, default the current one), EXTRA (more options, e.g. "--res DIR"). Each
# task uses the processors Slurm gives it.
#SBATCH --job-name=zoppel-autoplay
#SBATCH --array=1-16
#SBATCH --cpus-per-task=8
#SBATCH --output=autoplay-%a.log
set -euo pipefail
shard=${SLURM_ARRAY_TASK_ID:?run as a Slurm array job}
shards=${SLURM_ARRAY_TASK_COUNT:?run as a Slurm array job}
out=${OUT:-.}
read -ra extra <<<"${EXTRA:-}"
"${AUTOPLAY:-zoppel-autoplay}" --levels "${LEVELS:-1-200}" --plays "${PLAYS:-10000}" \
    --policy "${POLICY:-player}" --seed "${SEED:-1}" --jobs "${SLURM_CPUS_PER_TASK:-1}" \
    --shard "$shard/$shards" --json "${extra[@]}" >"$out/shard-$shard.json"
