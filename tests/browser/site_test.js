if (process.argv[2] === '--list') process.exit(0);
